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
#include "engine/render_view.h"

namespace tess::content {

inline constexpr float kStudRadius = 0.19f;
inline constexpr float kStudHeight = 0.1f;
inline constexpr int kStudSides = 10;

// Ground tile: a slab whose top lies at local y = kGroundTileTop, so a tile object placed at
// y = -kGroundTileTop has its surface at world y = 0.
inline constexpr std::string_view kGroundTileName = plate::kGroundTileName;
inline constexpr float kGroundTileWidth = plate::kColumnPitch;  // x, ten cells
inline constexpr float kGroundTileDepth = plate::kRowPitch;     // z, two cells
inline constexpr float kGroundTileTop = plate::kTileHeight;
inline constexpr float kGroundTileThickness = 0.4f;

// The brick body (for "out" kinds the frame); studs included.
MeshData brickMesh(const BrickKind& kind);
// The same without studs, and the studs' base centres: the renderer draws the studs itself
// (leaving out covered ones, fewer sides far away). Its footprint's cell centres at y 0 are
// what covers the studs of a brick below.
MeshData brickBodyMesh(const BrickKind& kind);
std::vector<Vec3> brickStudCentres(const BrickKind& kind);
std::vector<Vec3> brickFootprintCells(const BrickKind& kind);
// One stud standing on y 0 with this many sides, without the bottom cap.
MeshData studMesh(int sides);
// The coloured insert of an "out" kind, in the brick's own space; empty for other kinds.
MeshData brickChildMesh(const BrickKind& kind);
// Body boxes without studs, inset 0.01 on each horizontal side, from y 0.005 to the top.
std::vector<BoxShape> brickColliders(const BrickKind& kind);

// A kind's shape as solids, for writers that need closed solids rather than faces (the
// printable STL). Boxes of an arch, a window or door frame or a figure (its head as the box
// around its prism); an insert's boxes fit the opening without reaching into the frame (a
// door: the leaf, then the knob on its front).
struct ShapeBox {
  Vec3 lo, hi;
};
std::vector<ShapeBox> brickShapeBoxes(const BrickKind& kind);
std::vector<ShapeBox> brickInsertBoxes(const BrickKind& kind);
// A slope's side profile as (z, y) points, counter-clockwise in that plane.
std::vector<Vec2> slopeProfile(const BrickKind& kind);

MeshData groundTileMesh();
MeshData groundTileBodyMesh();
std::vector<Vec3> groundTileStudCentres();
std::vector<BoxShape> groundTileColliders();

// Names under which addContentMeshes registers the meshes.
std::string brickMeshName(const BrickKind& kind);
std::string brickChildMeshName(const BrickKind& kind);
inline constexpr std::string_view kGroundTileMeshName = "ground/tile";

// Registers every brick mesh, every insert and the ground tile.
void addContentMeshes(MeshLibrary& library);

// Registers what the renderer draws studded meshes with: the bodies without studs and the
// studs. studDrawing() then says how, for the meshes of both calls found in `library`.
void addStudDrawingMeshes(MeshLibrary& library);
StudDrawing studDrawing(const MeshLibrary& library);

}  // namespace tess::content
