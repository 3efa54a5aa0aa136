// CameraOrbit: the camera's orbit about the build in quarter turns, and the switch between
// the build view and the camera view.
#pragma once

#include "engine/object.h"

namespace tess {

class GameManager;

class CameraOrbit {
 public:
  explicit CameraOrbit(GameManager& gm) : gm_(gm) {}

  static constexpr float kStep = 1.5f;  // degrees per fixed step

  void start();  // finds the camera, its target, its rig and the build view's canvas
  void turn(float degrees) { angleLeft_ += degrees; }
  void step();  // one fixed step of a turn under way
  void toggleView();

  Object* camera() const { return camera_.get(); }
  Object* target() const { return target_.get(); }
  Object* rig() const { return rig_.get(); }
  Object* canvas() const { return canvas_.get(); }
  float angleLeft() const { return angleLeft_; }

 private:
  GameManager& gm_;
  Handle camera_, target_, rig_, canvas_;
  float angleLeft_ = 0;
};

}  // namespace tess
