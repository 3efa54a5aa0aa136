// "SceneLoading": one second of a loading screen between the menu and the build scene. A
// brick, the word, a bar that fills in that second and a tip for the first build. The same
// screen, its bar at a given fill, is the picture shown while a big build is made.
#include "content/brick_meshes.h"
#include "content/game_content.h"
#include "content/scenes/loading_picture.h"
#include "content/scenes/scene_style.h"
#include "content/scenes/shell_scenes.h"
#include "content/ui_builder.h"
#include "engine/material.h"
#include "engine/runtime.h"
#include "game/shell/start_game.h"

namespace tess {

namespace {
constexpr float kBarWidth = 420, kBarHeight = 16;
constexpr int kLoadingBrick = 9;  // the kind whose brick the screen shows
}  // namespace

LoadingBar& buildLoadingScreen(Runtime& rt, MeshId brickIcon) {
  Object& backdrop = rt.create("Backdrop");
  backdrop.add<Renderer>(kNoMesh, makeMaterial("LoadingBackdrop", style::kNight)).backdrop = true;

  Object& canvas = makeCanvas(rt, "Canvas");
  Object& brick = makePanel(rt, canvas,
                            {.name = "imgBrick",
                             .pos = {0, 90},
                             .size = {220, 220},
                             .color = style::kAction,
                             .raycast = false});
  brick.get<Image>()->icon = brickIcon;
  Object& word = makePanel(
      rt, canvas, {.name = "txtLoadingBox", .pos = {0, -60}, .size = {600, 60}, .image = false});
  makeLabel(rt, word, "txtLoading", "Loading\u2026", 40, style::kWhite);

  Object& track = makePanel(rt, canvas,
                            {.name = "LoadingBar",
                             .pos = {0, -120},
                             .size = {kBarWidth, kBarHeight},
                             .color = style::kTrack,
                             .corner = kBarHeight / 2,
                             .raycast = false});
  Object& fill = makePanel(rt, track,
                           {.name = "barFill",
                            .anchorMin = {0, 0.5f},
                            .anchorMax = {0, 0.5f},
                            .pivot = {0, 0.5f},
                            .size = {0, kBarHeight},
                            .color = style::kAction,
                            .corner = kBarHeight / 2,
                            .raycast = false});
  auto& bar = track.add<LoadingBar>();
  bar.barFill = &fill;
  bar.width = kBarWidth;

  Object& tipBox = makePanel(rt, canvas,
                             {.name = "txtTipBox",
                              .anchorMin = {0.5f, 0},
                              .anchorMax = {0.5f, 0},
                              .pivot = {0.5f, 0},
                              .pos = {0, 40},
                              .size = {900, 40},
                              .image = false});
  makeLabel(rt, tipBox, "txtTip", "Tip: tap any brick to select it, then paint it or stack a copy.",
            24, style::kTip);
  return bar;
}

void buildLoadingScene(Runtime& rt, const GameContent& content) {
  buildLoadingScreen(rt, content.icons[std::size_t(kLoadingBrick)]);
  rt.create("StartGame").add<StartGame>();
}

LoadingPicture::LoadingPicture(MeshId brickIcon) : brickIcon_(brickIcon) {}

LoadingPicture::~LoadingPicture() = default;

MeshId LoadingPicture::brickIconIn(const MeshLibrary& meshes) {
  const BrickKind* kind = findBrickKind(kLoadingBrick);
  return kind ? meshes.find(content::brickMeshName(*kind)) : kNoMesh;
}

FrameView LoadingPicture::at(float done, int width, int height) {
  // Made at the first picture: most runs open no build big enough for one.
  if (!screen_) {
    screen_ = std::make_unique<Runtime>();
    bar_ = &buildLoadingScreen(*screen_, brickIcon_);
  }
  if (width != screen_->screenWidth() || height != screen_->screenHeight())
    screen_->setScreenSize(width, height);
  bar_->show(done);
  return screen_->frameView();
}

}  // namespace tess
