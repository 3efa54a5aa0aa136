// The build scene "MainScene": what a scene editor would hold for it. Objects behind
// component fields are named after the fields.
#include <string>

#include "content/brick_catalogue.h"
#include "content/game_content.h"
#include "content/scenes/click_sounds.h"
#include "content/scenes/main_scene_borders.h"
#include "content/scenes/main_scene_camera_view.h"
#include "content/scenes/main_scene_panels.h"
#include "content/scenes/main_scene_parts.h"
#include "content/scenes/main_scene_render.h"
#include "content/scenes/main_scene_saves.h"
#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/bricks/follow_target_height.h"
#include "game/bricks/move_left_panel.h"
#include "game/bricks/move_stack.h"
#include "game/bricks/tap_shield.h"
#include "game/bricks/ui_presser.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_closer.h"
#include "game/engagement/ads_manager.h"
#include "game/shell/keep_alive.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

namespace {

using namespace style;

// Groups the two objects that the button helpers bind their handlers to. It holds plain pointers
// and owns nothing. The value itself is a local of buildMainScene, so handlers are bound to the
// pointers inside it and must not keep a reference to the struct.
struct Controls {
  GameManager* gm;
  MoveStack* mover;
};

// Lays out the four step buttons as a cross in the lower left corner. Anchor and pivot are both
// the corner (0, 0), so the position is simply the inset from the screen's edges, and positive y
// points up.
void addArrowPad(Runtime& rt, Object& canvas, const Controls& c) {
  Object& pad = makePanel(rt, canvas,
                          {.name = "PanelArrows",
                           .anchorMin = {0, 0},
                           .anchorMax = {0, 0},
                           .pivot = {0, 0},
                           .pos = {24, 24},
                           .size = {300, 300},
                           .color = kPad,
                           .corner = 48,
                           .shield = true});
  struct Arrow {
    const char* name;
    Vec2 pos;
    const char* label;
    // A member function pointer is enough here because the four operations belong to the same
    // class; the loop pairs it with the mover.
    void (MoveStack::*op)();
  };
  // Offsets are from the pad's centre. A button of 92 reaches 96 + 46 = 142 of the 150 available
  // on its side. Forward's lower edge is at 50 and Right's upper edge at 46, so neighbours clear
  // each other by 4; a larger size needs larger offsets as well.
  const Arrow arrows[] = {{"ButtonForward", {0, 96}, "\u25B2", &MoveStack::MoveForward},
                          {"ButtonBack", {0, -96}, "\u25BC", &MoveStack::MoveBack},
                          {"ButtonLeft", {-96, 0}, "\u25C0", &MoveStack::MoveLeft},
                          {"ButtonRight", {96, 0}, "\u25B6", &MoveStack::MoveRight}};
  for (const Arrow& a : arrows) {
    Object& b = makeButton(rt, pad,
                           {.name = a.name,
                            .pos = a.pos,
                            .size = {92, 92},
                            .color = kArrow,
                            .corner = 22,
                            .label = a.label,
                            .fontSize = 38});
    b.get<Button>()->addListener(bindOp(c.mover, a.op));
    // The arrows carry this component on top of their click listener; the action and tool buttons
    // below get the listener alone.
    b.add<UIPresser>();
  }
}

// Lays out the brick actions in one row in the lower right corner. With the pivot at the right
// edge the horizontal inset is negative. The strip ends at 24 + 116 = 140 above the screen's
// bottom, and the brick panel's offset of 156 relies on that.
void addActionStrip(Runtime& rt, Object& canvas, const Controls& c) {
  Object& strip = makePanel(rt, canvas,
                            {.name = "PanelActions",
                             .anchorMin = {1, 0},
                             .anchorMax = {1, 0},
                             .pivot = {1, 0},
                             .pos = {-24, 24},
                             .size = {540, 116},
                             .color = kPad,
                             .corner = 36,
                             .shield = true});
  struct Action {
    const char* name;
    const char* label;
    const char* caption;  // what a glyph alone would not say
    Color color;
    // The row mixes operations of MoveStack and GameManager, so it stores a finished callable; a
    // single member pointer type could not hold both.
    std::function<void()> fn;
  };
  const Action actions[] = {
      {"ButtonCopy", "Stack", "", kAction, bindOp(c.mover, &MoveStack::MoveDown)},
      {"ButtonTurnLeft", "\u21BA", "turn brick", kAction, bindOp(c.mover, &MoveStack::RotateLeft)},
      {"ButtonTurnRight", "\u21BB", "turn brick", kAction,
       bindOp(c.mover, &MoveStack::RotateRight)},
      {"ButtonColors", "Paint", "", kTool, bindOp(c.gm, &GameManager::ShowColors)},
      {"ButtonDelete", "\u2715", "remove", kDanger,
       bindOp(c.gm, &GameManager::removeselectedobject)},
  };
  // Five buttons at a pitch of 108 take the centres -216, -108, 0, 108 and 216. The outer edges
  // lie at 216 + 46 = 262, within the strip's half width of 270. Adding an action means changing
  // this start value and the strip's width together.
  float x = -216;
  for (const Action& a : actions) {
    bool glyph = std::string(a.label).size() <= 3;
    Object& b = makeButton(rt, strip,
                           {.name = a.name,
                            .pos = {x, 0},
                            .size = {92, 92},
                            .color = a.color,
                            .corner = 22,
                            .label = a.label,
                            .fontSize = glyph ? 40.f : 24.f,
                            .caption = a.caption});
    b.get<Button>()->addListener(a.fn);
    x += 108;
  }
}

// Lays out the brick list button and the three camera tools in the upper left corner.
// GameManager's btnBricks and btnCameraView are looked up by name after this has run, so those two
// names must match the strings in buildMainScene.
void addToolbar(Runtime& rt, Object& canvas, const GameContent& content, const Controls& c) {
  Object& bar = makePanel(rt, canvas,
                          {.name = "PanelTools",
                           .anchorMin = {0, 1},
                           .anchorMax = {0, 1},
                           .pivot = {0, 1},
                           .pos = {24, -24},
                           .size = {432, 116},
                           .color = kPad,
                           .corner = 36,
                           .shield = true});
  // The button shows the icon of brick kind 9, from the same array that the catalogue grid indexes
  // by kind.
  Object& bricks = makeButton(rt, bar,
                              {.name = "btnBricks",
                               .pos = {-162, 0},
                               .size = {96, 96},
                               .color = kWhite,
                               .corner = 22,
                               .labelColor = {0.15f, 0.17f, 0.28f, 1},
                               .icon = content.icons[9],
                               .caption = "Bricks",
                               .captionSize = 19});
  // The panel this opens does not exist yet; addBrickPanel stores it in the manager later. That
  // works because the handler runs on a click, after the scene has been built.
  bricks.get<Button>()->addListener(bindOp(c.gm, &GameManager::ShowPanelBricks));
  struct Tool {
    const char* name;
    const char* label;
    const char* caption;
    // The cameramode entry is also what the back button of the camera view calls, so one operation
    // serves both for entering that view and for leaving it.
    void (GameManager::*op)();
  };
  // The camera's own turns, told apart from the brick's turn buttons by colour and word.
  const Tool tools[] = {
      {"ButtonCameraLeft", "\u21B6", "orbit view", &GameManager::rotateCameraLeft},
      {"ButtonCameraRight", "\u21B7", "orbit view", &GameManager::rotateCameraRight},
      {"btnCameraView", "\u25CE", "look around", &GameManager::cameramode}};
  // Continues the pitch of 108 from the brick button at -162, giving -54, 54 and 162. The last
  // button ends at 208, inside the bar's half width of 216.
  float x = -54;
  for (const Tool& t : tools) {
    Object& b = makeButton(rt, bar,
                           {.name = t.name,
                            .pos = {x, 0},
                            .size = {92, 92},
                            .color = kTool,
                            .corner = 22,
                            .label = t.label,
                            .fontSize = 36,
                            .caption = t.caption,
                            .captionSize = 15});
    b.get<Button>()->addListener(bindOp(c.gm, t.op));
    x += 108;
  }
}

// The catalogue: a scrolling grid of the brick kinds on the right-hand side.
void addBrickPanel(Runtime& rt, Object& canvas, const GameContent& content, GameManager& gm) {
  // Starts hidden. Its lower edge at 156 leaves a gap of 16 above the action strip, which has the
  // same right inset.
  Object& panel = makePanel(rt, canvas,
                            {.name = "PanelBricks",
                             .anchorMin = {1, 0},
                             .anchorMax = {1, 0},
                             .pivot = {1, 0},
                             .pos = {-24, 156},
                             .size = {252, 540},
                             .color = kPanel,
                             .corner = 28,
                             .active = false,
                             .shield = true});
  gm.PanelBricks = &panel;
  // With anchors spread over the whole parent, the size is a difference from the panel's: 252 - 12
  // = 240 wide and 540 - 124 = 416 high. That leaves 62 at the top and at the bottom for the
  // scroll buttons, which need 8 + 48 = 56.
  Object& viewport = makePanel(rt, panel,
                               {.name = "BricksViewport",
                                .anchorMin = {0, 0},
                                .anchorMax = {1, 1},
                                .pos = {0, 0},
                                .size = {-12, -124},
                                .image = false,
                                .shield = true});
  // The list can be taller than this window, so without clipping its rows would show over the
  // scroll buttons.
  viewport.get<UIRect>()->clipChildren = true;
  // Three entries a row, one row per three kinds of the table.
  constexpr float kPitch = 76;
  // Integer division after adding 2 rounds up, so a last row that is not full still gets its
  // height. For 34 kinds, (34 + 2) / 3 = 12 rows, or 912 units.
  constexpr float kListHeight = kPitch * float((GameManager::kKinds + 2) / 3);
  // Anchor and pivot sit at the top edge, so position 0 shows the first row and further rows
  // extend downwards.
  Object& list = makePanel(rt, viewport,
                           {.name = "BricksContent",
                            .anchorMin = {0.5f, 1},
                            .anchorMax = {0.5f, 1},
                            .pivot = {0.5f, 1},
                            .pos = {0, 0},
                            .size = {228, kListHeight},
                            .image = false,
                            .shield = true});
  for (int kind = 1; kind <= GameManager::kKinds; ++kind) {
    int slot = kind - 1;
    // Kinds count from 1 but grid slots from 0. Kind 5 has slot 4, which is column 1 of row 1, so
    // it lands at x = 0, y = -40 - 76 = -116.
    Vec2 pos{-kPitch + kPitch * float(slot % 3), -40 - kPitch * float(slot / 3)};
    Object* parent = &list;
    if (kind == 34) {
      // The rating reward holds catalogue entry 34; the gift stands in its place until then.
      Object& reward = makePanel(rt, list,
                                 {.name = "Button34",
                                  .anchorMin = {0.5f, 1},
                                  .anchorMax = {0.5f, 1},
                                  .pos = pos,
                                  .size = {68, 68},
                                  .image = false});
      // This is the holder around the entry, not its button; the button itself goes into
      // gm.button[34] like the other kinds.
      gm.Button34 = &reward;
      Object& gift = makeButton(rt, list,
                                {.name = "ButtonGift",
                                 .anchor = {0.5f, 1},
                                 .pos = pos,
                                 .size = {68, 68},
                                 .color = style::kGift,
                                 .corner = 16,
                                 .label = "\u2605",
                                 .fontSize = 36});
      gm.ButtonGift = &gift;
      parent = &reward;
      pos = {0, 0};
    }
    // Ordinary entries hang from the list's top edge. Entry 34 is centred in its holder, where its
    // position has been reset to zero, so it covers the same square that the gift does.
    ButtonDef def{.name = "button" + std::to_string(kind),
                  .anchor = {0.5f, kind == 34 ? 0.5f : 1.f},
                  .pos = pos,
                  .size = {68, 68},
                  .color = kWhite,
                  .corner = 12,
                  .icon = content.icons[std::size_t(kind)]};
    Object& b = makeButton(rt, *parent, def);
    // Indexed by kind, so element 0 is not filled here. No click listener is attached in this
    // loop; the manager receives the button objects themselves.
    gm.button[std::size_t(kind)] = &b;
  }
  // The scroll arrow leaves room beside it for the panel's close control.
  Object& up = makeButton(rt, panel,
                          {.name = "ButtonScrollUp",
                           .anchor = {0, 1},
                           .pivot = {0, 1},
                           .pos = {12, -8},
                           .size = {168, 48},
                           .color = kArrow,
                           .corner = 14,
                           .label = "\u25B2",
                           .fontSize = 28});
  addCloseControl(rt, panel, gm, panels::Panel::Bricks, {-12, -8});
  Object& down = makeButton(rt, panel,
                            {.name = "ButtonScrollDown",
                             .anchor = {0.5f, 0},
                             .pivot = {0.5f, 0},
                             .pos = {0, 8},
                             .size = {228, 48},
                             .color = kArrow,
                             .corner = 14,
                             .label = "\u25BC",
                             .fontSize = 28});
  // The two arrows share one list, which must outlive them because they hold a plain pointer to
  // it.
  for (Object* b : {&up, &down}) b->add<MoveLeftPanel>().panel = &list;
}

void addColorPanel(Runtime& rt, Object& canvas, const GameContent& content, GameManager& gm) {
  Object& panel = makePanel(rt, canvas,
                            {.name = "PanelColor",
                             .pos = {0, 20},
                             .size = {560, 340},
                             .color = kPanel,
                             .corner = 28,
                             .active = false,
                             .tag = "panelcolors",
                             .shield = true});
  gm.PanelColor = &panel;
  // Raising the lower anchor to 0.8 moves the title into the upper part of the panel and leaves
  // the middle to the swatches.
  makeLabel(rt, panel, "PanelColorTitle", "Brick colour", 30, kWhite).get<UIRect>()->anchorMin = {
      0, 0.8f};
  addCloseControl(rt, panel, gm, panels::Panel::Color, {-14, -10});
  for (int i = 0; i < GameManager::kPalette; ++i) {
    // Eight swatches a row at a pitch of 66, from x = -231 to 231. Index 9 is column 1 of row 1: x
    // = -165, y = 18.
    Vec2 pos{-231 + 66.f * float(i % 8), 84 - 66.f * float(i / 8)};
    Object& b = makeButton(rt, panel,
                           {.name = "ButtonColor" + std::to_string(i),
                            .pos = pos,
                            .size = {56, 56},
                            .color = content.palette[std::size_t(i)]->color,
                            .corner = 28});
    // The index passed on is the one buildMainScene uses to fill gm.Material, so swatch, colour
    // and material agree only while both follow the order of content.palette.
    b.get<Button>()->addListener(bindOp(&gm, &GameManager::SelectColor, i));
  }
}

// The house banner of the ad stand-in, with the strip shown behind it; it sits between the
// toolbar and the brick panel so that no control lies under it.
Object& addBanner(Runtime& rt, Object& canvas, GameManager& gm) {
  Object& bg = makePanel(rt, canvas,
                         {.name = "panelBannerBg",
                          .anchorMin = {0.5f, 1},
                          .anchorMax = {0.5f, 1},
                          .pivot = {0.5f, 1},
                          .pos = {90, -12},
                          .size = {480, 76},
                          .color = style::kBannerBack,
                          .corner = 12,
                          .active = false,
                          .shield = true});
  // The strip goes to GameManager, while the banner is returned for AdsManager. Both start hidden,
  // and their visibility is held by two separate objects.
  gm.panelBannerBg = &bg;
  Object& ads = makeCanvas(rt, "AdsCanvas", 10);
  // The offsets keep the banner centred on the strip: 480 - 468 leaves 6 on either side, and the
  // top inset of 18 is the strip's 12 plus 6. As it is on another canvas, moving the strip does
  // not move it.
  Object& banner = makePanel(rt, ads,
                             {.name = "AdBanner",
                              .anchorMin = {0.5f, 1},
                              .anchorMax = {0.5f, 1},
                              .pivot = {0.5f, 1},
                              .pos = {90, -18},
                              .size = {468, 64},
                              .color = style::kHighlight,
                              .corner = 10,
                              .active = false});
  // The banner stands in the strip's middle.
  if (auto* shield = bg.get<TapShield>()) shield->alsoOver.push_back(&banner);
  makeLabel(rt, banner, "AdBannerText", "Tessellon  \u2022  build anything you dream up", 22,
            style::kBannerText);
  return banner;
}

}  // namespace

// Builds the scene in dependency order: tagged camera objects first, then the manager with its
// content, then the canvas and the controls that bind to it. The content's ground tile and palette
// entries must be loaded, since they are dereferenced here.
void buildMainScene(Runtime& rt, const GameContent& content) {
  Object& sky = rt.create("panelZemin");
  Renderer& skyRenderer = sky.add<Renderer>(kNoMesh, content.sky);
  skyRenderer.backdrop = true;

  Object& target = rt.create("Target");
  target.setTag(tags::kOrbitTarget);
  // The orbit centre floats 8 above the ground tile. The same value becomes the rig's base height
  // below, so target and base start out equal.
  const float targetHeight = content.groundTile->position().y + 8;
  target.setPosition({0, targetHeight, 0});

  Object& rig = rt.create("CameraSetup");
  rig.setTag(tags::kCameraRig);
  auto& follow = rig.add<FollowTargetHeight>();
  follow.target = &target;
  follow.baseHeight = targetHeight;
  Object& camera = rt.create("Main Camera", &rig);
  camera.setTag(tags::kMainCamera);
  Camera& lens = camera.add<Camera>();
  lens.fovY = 55;
  // The plate stays whole on screens narrower than 16:9 (a 4:3 tablet, a phone upright).
  lens.keepWidthBelowAspect = 16.f / 9.f;
  // Close enough to see a new brick well at the near edge, high enough to see the plate.
  camera.setPosition({0, 10.5f, -23.5f});
  // Aiming comes after positioning because the direction depends on where the camera stands: 17
  // ahead and 10.5 down, a tilt of about 32 degrees.
  camera.lookAt({0, 0, -6.5f});

  Object& sound = rt.create("SoundObject");
  sound.setTag("SoundObject");
  sound.add<AudioSource>();
  sound.add<DontDestroyLoad>();  // the menu's source, when there is one, serves here too

  Object& adsObject = rt.create("AdsManager");
  adsObject.setTag(tags::kAdsManager);
  AdsManager& ads = adsObject.add<AdsManager>();

  addPlayArea(rt, content);
  addPictureSurroundings(rt);

  Object& manager = rt.create("GameManager");
  manager.setTag(tags::kManager);
  // This reference and its address are used to the end of the function and by the button handlers,
  // while more components join the same object. Components must therefore keep their address when
  // others are added.
  GameManager& gm = manager.add<GameManager>();
  manager.add<PanelCloser>();
  addDesktopComponents(manager);  // before MoveStack: a key's turn starts in its own frame
  MoveStack& mover = manager.add<MoveStack>();
  for (int k = 1; k <= GameManager::kKinds; ++k) {
    gm.part[std::size_t(k)] = content.parts[std::size_t(k)];
    // The lookup result is dereferenced directly, so the catalogue needs an entry for each number
    // from 1 to kKinds.
    gm.spawnOffset[std::size_t(k)] = content::findBrickKind(k)->spawnOffset;
  }
  gm.groundpart = content.groundTile;
  gm.panelZemin = &sky;
  for (int i = 0; i < GameManager::kPalette; ++i)
    gm.Material[std::size_t(i)] = content.palette[std::size_t(i)];

  Object& canvas = makeCanvas(rt, "Canvas");
  canvas.setTag(tags::kBuildCanvas);
  Controls controls{&gm, &mover};
  addArrowPad(rt, canvas, controls);
  addActionStrip(rt, canvas, controls);
  addToolbar(rt, canvas, content, controls);
  // Found by name, so this must follow addToolbar, which creates both buttons.
  gm.btnBricks = rt.find("btnBricks");
  gm.btnCameraView = rt.find("btnCameraView");
  addBrickPanel(rt, canvas, content, gm);
  addColorPanel(rt, canvas, content, gm);
  addMainScenePanels(rt, canvas, content, gm);
  // Reads the pause panel from the manager, so the panels have to be built before this call.
  addQualityButton(rt, gm.PanelPause.get());
  addSavedBuilds(rt, canvas, gm);
  addExportButton(rt, gm);
  ads.bannerObject = &addBanner(rt, canvas, gm);

  // Finds the rig, the camera and the orbit target by their tags, so those must be set by now.
  // Without the rig or the camera it leaves out the component meant for it. The build canvas is
  // passed on to the camera drag.
  addCameraView(rt, gm, canvas);
  addEngagement(rt, canvas, gm, adsObject, ads);
  addDesktopControls(rt, canvas, manager);
  addFirstStartHint(rt);
  addPlayerNote(rt);

  // Comes last, when the buttons created above are in place.
  addClickSounds(rt, content, buildSceneClickRules());
}

}  // namespace tess
