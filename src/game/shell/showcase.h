// The menu's showcase: BockRain lets bricks rain from above; Best360Rotate and RotateCam360
// carry their object around a focus point, always facing it. FallingBrick gives each
// raining brick its look and its end, so the rain never piles up.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/object.h"

namespace tess {

struct BockRainFields {
  float Timer = 0.2f;           // seconds until the next brick
  const Object* ufo = nullptr;  // the falling brick template
};

class BockRain : public EditorComponent<BockRain, BockRainFields> {
 public:
  static constexpr std::string_view kTypeName = "BockRain";
  static constexpr float kPeriod = 0.2f;
  static constexpr int kMinX = -9, kMaxX = 9;  // x drawn from kMinX up to, not including, kMaxX
  static constexpr float kHeight = 25, kDepth = 0;
  void onUpdate() override;
};

struct Best360RotateFields {};

class Best360Rotate : public EditorComponent<Best360Rotate, Best360RotateFields> {
 public:
  static constexpr std::string_view kTypeName = "Best360Rotate";
  static constexpr float kSpeed = 3;  // units of path per second
  void onStart() override;
  void onUpdate() override;

 private:
  Handle target;  // the object tagged "Target"
};

struct RotateCam360Fields {
  Handle target;  // the focus point
};

class RotateCam360 : public EditorComponent<RotateCam360, RotateCam360Fields> {
 public:
  static constexpr std::string_view kTypeName = "RotateCam360";
  static constexpr float kSpeed = 0.6f;
  void onUpdate() override;
};

struct FallingBrickFields {
  float life = 4;                    // seconds from creation to its end
  std::vector<MeshId> meshes;        // one is picked at random
  std::vector<MaterialPtr> colours;  // likewise
};

class FallingBrick : public EditorComponent<FallingBrick, FallingBrickFields> {
 public:
  static constexpr std::string_view kTypeName = "FallingBrick";
  void onCreate() override;
};

}  // namespace tess
