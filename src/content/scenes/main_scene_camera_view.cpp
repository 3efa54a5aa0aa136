#include "content/scenes/main_scene_camera_view.h"

#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/bricks/tap_shield.h"
#include "game/buildscene/camera_drag.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/rotate_cam90.h"

namespace tess {

namespace {
constexpr Color kBackButton = style::kTool;
constexpr Color kShotButton = style::kWhite;
}  // namespace

void addCameraView(Runtime& rt, GameManager& gm, Object& buildCanvas) {
  Object* rig = rt.findWithTag(tags::kCameraRig);
  Object* camera = rt.findWithTag(tags::kMainCamera);
  Object* target = rt.findWithTag(tags::kOrbitTarget);

  Object& viewCanvas = makeCanvas(rt, "CameraViewCanvas", 5);
  // The whole screen is the drag surface: a press on it starts a drag, never a tap on the
  // scene. It lies under every other UI element and makes up the two UI elements a brick
  // needs to ignore a press wherever they are missing.
  Object& area = makePanel(rt, viewCanvas,
                           {.name = "CameraDragArea",
                            .anchorMin = {0, 0},
                            .anchorMax = {1, 1},
                            .size = {0, 0},
                            .image = false,
                            .active = false,
                            .shield = true});
  if (auto* shield = area.get<TapShield>()) shield->underEverything = true;
  Object& back = makeButton(rt, viewCanvas,
                            {.name = "btnBack",
                             .anchor = {0, 1},
                             .pivot = {0, 1},
                             .pos = {24, -24},
                             .size = {96, 96},
                             .color = kBackButton,
                             .corner = 22,
                             .label = "\u2190",
                             .fontSize = 40,
                             .active = false,
                             .standalone = true});
  back.get<Button>()->addListener(bindOp(&gm, &GameManager::cameramode));
  gm.btnBack = &back;
  Object& shot = makeButton(rt, viewCanvas,
                            {.name = "imgTakeShot",
                             .anchor = {0.5f, 0},
                             .pivot = {0.5f, 0},
                             .pos = {0, 24},
                             .size = {104, 104},
                             .color = kShotButton,
                             .corner = 52,
                             .label = "\u25CF",
                             .fontSize = 44,
                             .labelColor = style::kShotMark,
                             .active = false,
                             .standalone = true});
  gm.imgTakeShot = &shot;

  if (rig) {
    auto& drag = rig->add<CameraDrag>();
    drag.buildView = &buildCanvas;
    drag.area = &area;
  }
  // In camera view the arrow keys orbit the camera about the orbit centre.
  if (camera) {
    RotateCam90& orbit = camera->add<RotateCam90>();
    orbit.targetObject = target;
    orbit.onlyWhileShown = &area;
  }
}

}  // namespace tess
