// A fixture that loads the real build scene headless, with real physics and a temporary
// in-memory store, and drives it frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/automation.h"
#include "engine/runtime.h"

namespace tess {

class GameManager;
class MoveStack;

class BuildScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  BuildScene();
  // With the caller's runtime set-up (a file store, for instance).
  explicit BuildScene(RuntimeConfig config);
  // Runs before the scene loads: tests that need stored settings at start set them here.
  virtual void beforeLoad() {}
  void SetUp() override;

  void frames(int n);
  void advance(float seconds);
  std::string run(const std::string& automationLine);

  GameManager& gm();
  MoveStack& mover();
  Object* selected();
  Object& camera();
  Object* find(const std::string& name) { return rt.find(name); }
  // Orbits the camera about the orbit centre to this yaw, at once.
  void setCameraYaw(float degrees);
  // Every brick in the scene (objects carrying a brick component, ground tiles excluded).
  std::vector<Object*> bricks();
  // The kind whose template name contains `marker`; 0 if none.
  int kindNamed(const std::string& marker) const;
  // Spawns a kind through its catalogue operation and lets it start.
  Object* spawn(int kind);

  Runtime rt;
  std::shared_ptr<const GameContent> content;
  std::unique_ptr<Automation> automation;
};

}  // namespace tess
