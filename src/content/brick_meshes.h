// Generated meshes and collider boxes for the brick kinds and the ground tile. A brick's
// pivot is the bottom centre of its footprint: x in [-w/2, w/2], y from 0, z in [-d/2, d/2].
// Faces are flat-shaded and wound counter-clockwise seen from outside: for a triangle
// (a, b, c), cross(b - a, c - a) points out of the solid in the engine's coordinates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/brick_catalogue.h"
#include "engine/mesh.h"
#include "engine/physics_world.h"

namespace tess::content {

inline constexpr float kStudRadius = 0.19f;
inline constexpr float kStudHeight = 0.1f;
inline constexpr int kStudSides = 10;

// Ground tile: a slab whose top lies at local y = kGroundTileTop, so a tile object placed at
// y = -kGroundTileTop has its surface at world y = 0.
inline constexpr std::string_view kGroundTileName = "GroundPrt";
inline constexpr float kGroundTileWidth = plate::kColumnPitch;  // x, ten cells
inline constexpr float kGroundTileDepth = plate::kRowPitch;     // z, two cells
inline constexpr float kGroundTileTop = plate::kTileHeight;
inline constexpr float kGroundTileThickness = 0.4f;

// The brick body (for "out" kinds the frame); studs included.
MeshData brickMesh(const BrickKind& kind);
// The coloured insert of an "out" kind, in the brick's own space; empty for other kinds.
MeshData brickChildMesh(const BrickKind& kind);
// Body boxes without studs, inset 0.01 on each horizontal side, from y 0.005 to the top.
std::vector<BoxShape> brickColliders(const BrickKind& kind);

MeshData groundTileMesh();
std::vector<BoxShape> groundTileColliders();

// Names under which addContentMeshes registers the meshes.
std::string brickMeshName(const BrickKind& kind);
std::string brickChildMeshName(const BrickKind& kind);
inline constexpr std::string_view kGroundTileMeshName = "ground/tile";

// Registers every brick mesh, every insert and the ground tile.
void addContentMeshes(MeshLibrary& library);

}  // namespace tess::content
