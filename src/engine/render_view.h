// What one frame shows, as plain data: the engine fills it from the scene, the renderer
// draws it. Nothing here knows scene objects, so the renderer can be tested on its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/mesh.h"

namespace tess {

// An RGBA8 picture (a loaded PNG, a screenshot preview). Rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

struct CameraView {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};  // looks along its local +z, +x on its right, +y up
  float fovY = 60;            // degrees
  float nearPlane = 0.3f;
  float farPlane = 1000;
  // On a screen narrower than this (width over height) the view keeps the width it has at
  // this aspect and grows taller instead; 0: fovY holds at every aspect.
  float keepWidthBelowAspect = 0;
};

// The vertical field of view, in degrees, that `camera` shows on a screen of `aspect`.
float verticalFov(const CameraView& camera, float aspect);

struct DrawItem {
  MeshId mesh = kNoMesh;
  Mat4 model{1};
  Color color;
  bool selected = false;  // the selected brick (or a part of it): the renderer highlights it
};

// How a studded mesh is drawn: its items show `body` (the mesh without studs) and one stud
// per base centre, left out where something stands on it; the stud's mesh has fewer sides
// the farther it is. Positions are in the mesh's own space; the mesh itself, with studs,
// still gives the item's bounds.
struct StudLayout {
  MeshId mesh = kNoMesh;
  MeshId body = kNoMesh;
  std::vector<Vec3> studs;  // base centres
  std::vector<Vec3> cells;  // base centres of the footprint's cells: these cover studs below
};

struct StudDrawing {
  struct Level {
    MeshId mesh = kNoMesh;  // a stud standing on y 0
    float from = 0;         // view distance where this level begins
  };
  std::vector<Level> levels;  // nearest first
  std::vector<StudLayout> layouts;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin top-left, y down
  // Half-open, so that two rects that share an edge never both take a point on it.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

enum class TextAlign { Left, Center, Right };

// One UI primitive, in draw order (later ones on top).
struct UIDraw {
  enum class Kind { Panel, Text } kind = Kind::Panel;
  Rect rect;
  Color color;                             // panel fill or text colour (image tint)
  float cornerRadius = 0;                  // pixels
  bool pressed = false;                    // a button held down: drawn darker
  MeshId icon = kNoMesh;                   // a mesh drawn white into the rect, tinted by color
  std::shared_ptr<const Picture> picture;  // drawn into the rect, tinted by color
  std::string text;
  float fontSize = 0;  // pixels
  bool bold = false;   // text in the bold face
  TextAlign align = TextAlign::Center;
};

struct FrameView {
  Color sky{0.6f, 0.8f, 1, 1};  // backdrop colour; its alpha is not drawn
  bool hasCamera = false;
  CameraView camera;
  std::vector<DrawItem> items;
  std::vector<UIDraw> ui;
  int screenWidth = 1280;
  int screenHeight = 720;
};

}  // namespace tess
