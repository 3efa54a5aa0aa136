#include "content/scenes/main_scene_borders.h"

#include "content/game_content.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/bricks/borders_control.h"
#include "game/bricks/fence_hold.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

namespace {

constexpr float kPlateMinX = plate::kMinX, kPlateMaxX = plate::kMaxX;
constexpr float kPlateMinZ = plate::kMinZ, kPlateMaxZ = plate::kMaxZ;
// A new brick stands on the edge row nearest the camera; the widest kinds reach up to 1.94
// past the plate's edge there, so the fences stand clear of that, a band of base board
// away from the plate.
constexpr float kBandWidth = 2.25f;
// Colliders: thick enough that a burst of 30 steps between two physics steps still ends
// inside one (FenceHold needs the touch), tall enough for any stack; the rim drawn along the
// inner face is what the player sees of them.
constexpr float kFenceThickness = 20, kFenceBottom = -1, kFenceTop = 999;
constexpr float kRimHeight = 0.3f, kRimDepth = 0.32f;

struct Fence {
  const char* name;  // the digit tells BordersControl which way to push
  Vec3 inward;
  float face;  // the inner face's coordinate along the inward axis
};

}  // namespace

PlayArea mainScenePlayArea() {
  return {kPlateMinX - kBandWidth, kPlateMaxX + kBandWidth, kPlateMinZ - kBandWidth,
          kPlateMaxZ + kBandWidth};
}

void addPlayArea(Runtime& rt, const GameContent& content) {
  const PlayArea area = mainScenePlayArea();
  const Fence fences[] = {
      {"Border1", {0, 0, 1}, area.minZ},   // low z, pushes +z
      {"Border2", {1, 0, 0}, area.minX},   // low x, pushes +x
      {"Border3", {0, 0, -1}, area.maxZ},  // high z, pushes -z
      {"Border4", {-1, 0, 0}, area.maxX},  // high x, pushes -x
  };
  const Vec3 middle{(area.minX + area.maxX) / 2, 0, (area.minZ + area.maxZ) / 2};
  // Each fence runs the whole side, corners included.
  const float spanX = area.maxX - area.minX + 2 * kFenceThickness;
  const float spanZ = area.maxZ - area.minZ + 2 * kFenceThickness;
  const float halfHeight = (kFenceTop - kFenceBottom) / 2;
  for (const Fence& f : fences) {
    const bool acrossZ = f.inward.z != 0;  // the fence lies along x
    const Vec3 outward = -f.inward;
    Object& o = rt.create(f.name);
    Vec3 at = middle;
    at.y = kFenceBottom + halfHeight;
    (acrossZ ? at.z : at.x) = f.face;
    o.setPosition(at);
    const Vec3 half = acrossZ ? Vec3(spanX / 2, halfHeight, kFenceThickness / 2)
                              : Vec3(kFenceThickness / 2, halfHeight, spanZ / 2);
    Body& body = o.add<Body>(std::vector<BoxShape>{{outward * (kFenceThickness / 2), half}}, 0.f);
    body.motion = BodyMotion::Static;
    body.pickable = false;  // taps reach the plate through them
    o.add<BordersControl>();
    o.add<FenceHold>();

    const Vec3 rimSize =
        acrossZ ? Vec3(spanX - 2 * kFenceThickness + 2 * kRimDepth, kRimHeight, kRimDepth)
                : Vec3(kRimDepth, kRimHeight, spanZ - 2 * kFenceThickness);
    Object& rim = rt.create(std::string(f.name) + "Rim", &o);
    rim.setPosition(
        {at.x + outward.x * kRimDepth / 2, kRimHeight / 2, at.z + outward.z * kRimDepth / 2});
    rim.add<Renderer>(rt.meshes().add(std::string("fence rim ") + f.name, makeBoxMesh(rimSize)),
                      content.fence);
  }

  // The base board: under the plate and out to the fences, so that a brick stepped past the
  // plate's edge still stands. Only the band around the plate holds bricks; the tiles hold
  // them on the plate.
  const float thickness = 0.5f;
  const Vec3 size{area.maxX - area.minX + 2 * kRimDepth, thickness,
                  area.maxZ - area.minZ + 2 * kRimDepth};
  Object& board = rt.create("BaseBoard");
  board.setPosition({middle.x, -thickness / 2 - 0.03f, middle.z});
  board.add<Renderer>(rt.meshes().add("base board", makeBoxMesh(size)), content.baseBoard);
  const float cy = 0.03f, hy = thickness / 2;
  const float bandLowZ = kPlateMinZ - area.minZ, bandHighZ = area.maxZ - kPlateMaxZ;
  const float bandLowX = kPlateMinX - area.minX, bandHighX = area.maxX - kPlateMaxX;
  const float hx = (area.maxX - area.minX) / 2, hz = (area.maxZ - area.minZ) / 2;
  std::vector<BoxShape> band{
      {{0, cy, area.minZ + bandLowZ / 2 - middle.z}, {hx, hy, bandLowZ / 2}},
      {{0, cy, area.maxZ - bandHighZ / 2 - middle.z}, {hx, hy, bandHighZ / 2}},
      {{area.minX + bandLowX / 2 - middle.x, cy, 0}, {bandLowX / 2, hy, hz}},
      {{area.maxX - bandHighX / 2 - middle.x, cy, 0}, {bandHighX / 2, hy, hz}}};
  Body& boardBody = board.add<Body>(band, 0.f);
  boardBody.motion = BodyMotion::Static;
  boardBody.solidFloor = true;
}

}  // namespace tess
