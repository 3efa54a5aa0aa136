// The build scene "MainScene": what a scene editor would hold for it. Objects behind
// component fields are named after the fields.
#include <string>

#include "content/game_content.h"
#include "content/scenes/main_scene_parts.h"
#include "content/scenes/scene_style.h"
#include "content/scenes/main_scene_panels.h"
#include "content/scenes/main_scene_saves.h"
#include "content/scenes/click_sounds.h"
#include "content/ui_builder.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/bricks/borders_control.h"
#include "game/bricks/follow_target_height.h"
#include "game/bricks/move_stack.h"
#include "game/bricks/ui_presser.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/ads_manager.h"
#include "game/shell/keep_alive.h"

namespace tess {

namespace {

using namespace style;

// The plate spans x -12.76..13.0 and z -13.14093..12.61907. A new brick stands on the edge
// row and the deepest kinds overhang the plate by up to 1.29, so the fences stand 1.6 outside
// the edges: only a brick stepped off the plate meets one.
void addBorders(Runtime& rt) {
  struct Fence {
    const char* name;
    Vec3 at;
    Vec3 half;
  };
  const float h = 4, gap = 1.6f, t = 0.25f;
  const Fence fences[] = {
      {"Border1", {0.12f, h, -13.14093f - gap - t}, {16, h, t}},   // low z, pushes +z
      {"Border2", {-12.76f - gap - t, h, -0.26093f}, {t, h, 16}},  // low x, pushes +x
      {"Border3", {0.12f, h, 12.61907f + gap + t}, {16, h, t}},    // high z, pushes -z
      {"Border4", {13.0f + gap + t, h, -0.26093f}, {t, h, 16}},    // high x, pushes -x
  };
  for (const Fence& f : fences) {
    Object& o = rt.create(f.name);
    o.setPosition(f.at);
    Body& b = o.add<Body>(std::vector<BoxShape>{{Vec3(0), f.half}}, 0.f);
    b.isStatic = true;
    b.pickable = false;  // taps reach the plate through them
    o.add<BordersControl>();
  }
}

// A base board under the plate that reaches out to the fences, so that a brick stepped past
// the plate's edge still stands.
void addBaseBoard(Runtime& rt, const GameContent& content) {
  const float gap = 1.6f, x0 = -12.76f, x1 = 13.0f, z0 = -13.14093f, z1 = 12.61907f;
  const float thickness = 0.5f;
  Vec3 size{x1 - x0 + 2 * gap, thickness, z1 - z0 + 2 * gap};
  Object& board = rt.create("BaseBoard");
  board.setPosition({(x0 + x1) / 2, -thickness / 2 - 0.03f, (z0 + z1) / 2});
  board.add<Renderer>(rt.meshes().add("base board", makeBoxMesh(size)), content.baseBoard);
  // Only the rim around the plate holds bricks; under the plate the tiles do.
  const float cy = 0.03f, hy = thickness / 2;
  const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2, hx = size.x / 2, hz = size.z / 2;
  std::vector<BoxShape> rim{
      {{0, cy, z0 - gap / 2 - cz}, {hx, hy, gap / 2}}, {{0, cy, z1 + gap / 2 - cz}, {hx, hy, gap / 2}},
      {{x0 - gap / 2 - cx, cy, 0}, {gap / 2, hy, hz}}, {{x1 + gap / 2 - cx, cy, 0}, {gap / 2, hy, hz}}};
  Body& body = board.add<Body>(rim, 0.f);
  body.isStatic = true;
}

struct Controls {
  GameManager* gm;
  MoveStack* mover;
};

void addArrowPad(Runtime& rt, Object& canvas, const Controls& c) {
  Object& pad = makePanel(rt, canvas, {.name = "PanelArrows", .anchorMin = {0, 0}, .anchorMax = {0, 0},
                                       .pivot = {0, 0}, .pos = {24, 24}, .size = {300, 300},
                                       .color = kPad, .corner = 48});
  struct Arrow {
    const char* name;
    Vec2 pos;
    const char* label;
    void (MoveStack::*op)();
  };
  const Arrow arrows[] = {{"ButtonForward", {0, 96}, "\u25B2", &MoveStack::MoveForward},
                          {"ButtonBack", {0, -96}, "\u25BC", &MoveStack::MoveBack},
                          {"ButtonLeft", {-96, 0}, "\u25C0", &MoveStack::MoveLeft},
                          {"ButtonRight", {96, 0}, "\u25B6", &MoveStack::MoveRight}};
  for (const Arrow& a : arrows) {
    Object& b = makeButton(rt, pad, {.name = a.name, .pos = a.pos, .size = {92, 92}, .color = kArrow,
                                     .corner = 22, .label = a.label, .fontSize = 38});
    b.get<Button>()->addListener(bindOp(c.mover, a.op));
    b.add<UIPresser>();
  }
}

void addActionStrip(Runtime& rt, Object& canvas, const Controls& c) {
  Object& strip = makePanel(rt, canvas, {.name = "PanelActions", .anchorMin = {1, 0},
                                         .anchorMax = {1, 0}, .pivot = {1, 0}, .pos = {-24, 24},
                                         .size = {540, 116}, .color = kPad, .corner = 36});
  struct Action {
    const char* name;
    const char* label;
    Color color;
    std::function<void()> fn;
  };
  const Action actions[] = {
      {"ButtonCopy", "Stack", kAction, bindOp(c.mover, &MoveStack::MoveDown)},
      {"ButtonTurnLeft", "\u21BA", kAction, bindOp(c.mover, &MoveStack::RotateLeft)},
      {"ButtonTurnRight", "\u21BB", kAction, bindOp(c.mover, &MoveStack::RotateRight)},
      {"ButtonColors", "Paint", kTool, bindOp(c.gm, &GameManager::ShowColors)},
      {"ButtonDelete", "\u2715", kDanger, bindOp(c.gm, &GameManager::removeselectedobject)},
  };
  float x = -216;
  for (const Action& a : actions) {
    bool glyph = std::string(a.label).size() <= 3;
    Object& b = makeButton(rt, strip, {.name = a.name, .pos = {x, 0}, .size = {92, 92}, .color = a.color,
                                       .corner = 22, .label = a.label, .fontSize = glyph ? 40.f : 24.f});
    b.get<Button>()->addListener(a.fn);
    x += 108;
  }
}

void addToolbar(Runtime& rt, Object& canvas, const GameContent& content, const Controls& c) {
  Object& bar = makePanel(rt, canvas, {.name = "PanelTools", .anchorMin = {0, 1}, .anchorMax = {0, 1},
                                       .pivot = {0, 1}, .pos = {24, -24}, .size = {432, 116},
                                       .color = kPad, .corner = 36});
  Object& bricks = makeButton(rt, bar, {.name = "btnBricks", .pos = {-162, 0}, .size = {96, 96},
                                        .color = kWhite, .corner = 22, .icon = content.icons[9]});
  bricks.get<Button>()->addListener(bindOp(c.gm, &GameManager::ShowPanelBricks));
  struct Tool {
    const char* name;
    const char* label;
    void (GameManager::*op)();
  };
  const Tool tools[] = {{"ButtonCameraLeft", "\u21B6", &GameManager::rotateCameraLeft},
                        {"ButtonCameraRight", "\u21B7", &GameManager::rotateCameraRight},
                        {"btnCameraView", "\u25CE", &GameManager::cameramode}};
  float x = -54;
  for (const Tool& t : tools) {
    Object& b = makeButton(rt, bar, {.name = t.name, .pos = {x, 0}, .size = {92, 92}, .color = kTool,
                                     .corner = 22, .label = t.label, .fontSize = 40});
    b.get<Button>()->addListener(bindOp(c.gm, t.op));
    x += 108;
  }
}

// The catalogue: a scrolling grid of the brick kinds on the right-hand side.
void addBrickPanel(Runtime& rt, Object& canvas, const GameContent& content, GameManager& gm) {
  Object& panel = makePanel(rt, canvas, {.name = "PanelBricks", .anchorMin = {1, 0}, .anchorMax = {1, 0},
                                         .pivot = {1, 0}, .pos = {-24, 156}, .size = {252, 540},
                                         .color = kPanel, .corner = 28, .active = false});
  gm.PanelBricks = &panel;
  Object& viewport = makePanel(rt, panel, {.name = "BricksViewport", .anchorMin = {0, 0},
                                           .anchorMax = {1, 1}, .pos = {0, 0}, .size = {-12, -124},
                                           .image = false});
  viewport.get<UIRect>()->clipChildren = true;
  Object& list = makePanel(rt, viewport, {.name = "BricksContent", .anchorMin = {0.5f, 1},
                                          .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .pos = {0, 0},
                                          .size = {228, 988}, .image = false});
  constexpr float kPitch = 76;
  for (int kind = 1; kind <= GameManager::kKinds; ++kind) {
    int slot = kind - 1;
    Vec2 pos{-kPitch + kPitch * float(slot % 3), -40 - kPitch * float(slot / 3)};
    Object* parent = &list;
    if (kind == 34) {
      // The rating reward holds catalogue entry 34; the gift stands in its place until then.
      Object& reward = makePanel(rt, list, {.name = "Button34", .anchorMin = {0.5f, 1},
                                            .anchorMax = {0.5f, 1}, .pos = pos, .size = {68, 68},
                                            .image = false});
      gm.Button34 = &reward;
      Object& gift = makeButton(rt, list, {.name = "ButtonGift", .anchor = {0.5f, 1}, .pos = pos,
                                           .size = {68, 68}, .color = {0.95f, 0.35f, 0.55f, 1},
                                           .corner = 16, .label = "\u2605", .fontSize = 36});
      gm.ButtonGift = &gift;
      parent = &reward;
      pos = {0, 0};
    }
    ButtonDef def{.name = "button" + std::to_string(kind), .anchor = {0.5f, kind == 34 ? 0.5f : 1.f},
                  .pos = pos, .size = {68, 68}, .color = kWhite, .corner = 12,
                  .icon = content.icons[std::size_t(kind)]};
    Object& b = makeButton(rt, *parent, def);
    gm.button[std::size_t(kind)] = &b;
    if (kind == 37) b.get<Button>()->addListener(bindOp(&gm, &GameManager::CreateBricks, 37));
  }
  Object& up = makeButton(rt, panel, {.name = "ButtonScrollUp", .anchor = {0.5f, 1}, .pivot = {0.5f, 1},
                                      .pos = {0, -8}, .size = {228, 48}, .color = kArrow, .corner = 14,
                                      .label = "\u25B2", .fontSize = 28});
  Object& down = makeButton(rt, panel, {.name = "ButtonScrollDown", .anchor = {0.5f, 0}, .pivot = {0.5f, 0},
                                        .pos = {0, 8}, .size = {228, 48}, .color = kArrow, .corner = 14,
                                        .label = "\u25BC", .fontSize = 28});
  for (Object* b : {&up, &down}) b->add<MoveLeftPanel>().panel = &list;
}

void addColorPanel(Runtime& rt, Object& canvas, const GameContent& content, GameManager& gm) {
  Object& panel = makePanel(rt, canvas, {.name = "PanelColor", .pos = {0, 20}, .size = {560, 340},
                                         .color = kPanel, .corner = 28, .active = false,
                                         .tag = "panelcolors"});
  gm.PanelColor = &panel;
  makeLabel(rt, panel, "PanelColorTitle", "Colours", 30, kWhite).get<UIRect>()->anchorMin = {0, 0.8f};
  for (int i = 0; i < GameManager::kPalette; ++i) {
    Vec2 pos{-231 + 66.f * float(i % 8), 84 - 66.f * float(i / 8)};
    Object& b = makeButton(rt, panel, {.name = "ButtonColor" + std::to_string(i), .pos = pos,
                                       .size = {56, 56}, .color = content.palette[std::size_t(i)]->color,
                                       .corner = 28});
    b.get<Button>()->addListener(bindOp(&gm, &GameManager::SelectColor, i));
  }
}

// The house banner of the ad stand-in, with the strip shown behind it; it sits between the
// toolbar and the brick panel so that no control lies under it.
Object& addBanner(Runtime& rt, Object& canvas, GameManager& gm) {
  Object& bg = makePanel(rt, canvas, {.name = "panelBannerBg", .anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1},
                                      .pivot = {0.5f, 1}, .pos = {90, -12}, .size = {480, 76},
                                      .color = {0.05f, 0.05f, 0.08f, 0.6f}, .corner = 12, .active = false});
  gm.panelBannerBg = &bg;
  Object& ads = makeCanvas(rt, "AdsCanvas", 10);
  Object& banner = makePanel(rt, ads, {.name = "AdBanner", .anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1},
                                       .pivot = {0.5f, 1}, .pos = {90, -18}, .size = {468, 64},
                                       .color = {1, 0.86f, 0.3f, 1}, .corner = 10, .active = false});
  makeLabel(rt, banner, "AdBannerText", "Tessellon  \u2022  build anything you dream up", 22,
            {0.2f, 0.15f, 0.05f, 1});
  return banner;
}

}  // namespace

void buildMainScene(Runtime& rt, const GameContent& content) {
  Object& sky = rt.create("panelZemin");
  Renderer& skyRenderer = sky.add<Renderer>(kNoMesh, content.sky);
  skyRenderer.backdrop = true;

  Object& target = rt.create("Target");
  target.setTag("Target");
  const float targetHeight = content.groundTile->position().y + 8;
  target.setPosition({0, targetHeight, 0});

  Object& rig = rt.create("CameraSetup");
  rig.setTag("CameraSetup");
  auto& follow = rig.add<FollowTargetHeight>();
  follow.target = &target;
  follow.baseHeight = targetHeight;
  Object& camera = rt.create("Main Camera", &rig);
  camera.setTag("MainCamera");
  camera.add<Camera>().fovY = 55;
  // Close enough to see a new brick well at the near edge, high enough to see the plate.
  camera.setPosition({0, 10.5f, -23.5f});
  camera.lookAt({0, 0, -6.5f});

  Object& sound = rt.create("SoundObject");
  sound.setTag("SoundObject");
  sound.add<AudioSource>();
  sound.add<DontDestroyLoad>();  // the menu's source, when there is one, serves here too

  Object& adsObject = rt.create("AdsManager");
  adsObject.setTag("AdsManager");
  AdsManager& ads = adsObject.add<AdsManager>();

  addBorders(rt);
  addBaseBoard(rt, content);

  Object& manager = rt.create("GameManager");
  manager.setTag("managerobject");
  GameManager& gm = manager.add<GameManager>();
  addDesktopComponents(manager);  // before MoveStack: a key's turn starts in its own frame
  MoveStack& mover = manager.add<MoveStack>();
  for (int k = 1; k <= GameManager::kKinds; ++k) gm.part[std::size_t(k)] = content.parts[std::size_t(k)];
  gm.groundpart = content.groundTile;
  gm.panelZemin = &sky;
  for (int i = 0; i < GameManager::kPalette; ++i) gm.Material[std::size_t(i)] = content.palette[std::size_t(i)];

  Object& canvas = makeCanvas(rt, "Canvas");
  canvas.setTag("ekran");
  Controls controls{&gm, &mover};
  addArrowPad(rt, canvas, controls);
  addActionStrip(rt, canvas, controls);
  addToolbar(rt, canvas, content, controls);
  gm.btnBricks = rt.find("btnBricks");
  gm.btnCameraView = rt.find("btnCameraView");
  addBrickPanel(rt, canvas, content, gm);
  addColorPanel(rt, canvas, content, gm);
  addMainScenePanels(rt, canvas, content, gm);
  addSavedBuilds(rt, canvas, gm);
  ads.bannerObject = &addBanner(rt, canvas, gm);

  // Camera view: the build controls hide; a back button and the picture button show.
  Object& viewCanvas = makeCanvas(rt, "CameraViewCanvas", 5);
  Object& back = makeButton(rt, viewCanvas, {.name = "btnBack", .anchor = {0, 1}, .pivot = {0, 1},
                                             .pos = {24, -24}, .size = {96, 96}, .color = kTool,
                                             .corner = 22, .label = "\u2190", .fontSize = 40,
                                             .active = false, .standalone = true});
  back.get<Button>()->addListener(bindOp(&gm, &GameManager::cameramode));
  gm.btnBack = &back;
  Object& shot = makeButton(rt, viewCanvas, {.name = "imgTakeShot", .anchor = {0.5f, 0}, .pivot = {0.5f, 0},
                                             .pos = {0, 24}, .size = {104, 104}, .color = kWhite,
                                             .corner = 52, .label = "\u25CF", .fontSize = 44,
                                             .labelColor = {0.9f, 0.3f, 0.3f, 1}, .active = false,
                                             .standalone = true});
  gm.imgTakeShot = &shot;
  addEngagement(rt, canvas, gm, adsObject, ads);
  addDesktopControls(rt, canvas, manager);

  addClickSounds(rt, content, buildSceneClickRules());
}

}  // namespace tess
