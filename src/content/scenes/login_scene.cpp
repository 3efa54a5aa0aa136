// "LoginScene": the main menu. A small build on a plate, circled by the camera, with bricks
// raining behind the menu; the title, start and quit; the consent panel over everything
// until the user agrees; the version label that hides the reset of the stored settings.
#include <array>
#include <string>

#include "content/brick_catalogue.h"
#include "content/deployment.h"
#include "content/game_content.h"
#include "content/scenes/click_sounds.h"
#include "content/scenes/scene_style.h"
#include "content/scenes/shell_scenes.h"
#include "content/sounds.h"
#include "content/ui_builder.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/shell/keep_alive.h"
#include "game/shell/menu_script.h"
#include "game/shell/scene_names.h"
#include "game/shell/showcase.h"

namespace tess {

namespace {

constexpr Color kQuiet = style::kMenuQuiet;

constexpr float kH = content::kBrickHeight;
constexpr float kP = content::kPlateHeight;
constexpr float kCell = content::kStudPitch;

// One brick of the showcase build: kind, position of its bottom centre, palette colour.
struct Piece {
  // Must be a number findBrickKind knows, since addShowcase uses the result directly; it also
  // indexes GameContent::icons.
  int kind;
  Vec3 at;
  // Index into GameContent::palette, unused for a kind with its own tint.
  int colour;
  float yaw = 0;
};

// A little house on a 4x4 plate with a chimney, a figure at its door and a few loose bricks.
constexpr int kPlate4x4 = 22, kBrick4x1 = 5, kBrick1x2 = 2, kRound1x1 = 29, kFigure = 35;
// Positions are bottom centres, so each y is the sum of the heights below: the plate at 0, the
// courses at kP, kP + kH and kP + 2 * kH, the roof at kP + 3 * kH, the chimney one plate higher.
// Sideways, the outer cells of a four-cell plate are centred 1.5 cells from the middle. Two long
// rows of 4 and two short ones of 2 then fill the 12 rim cells without overlapping at the corners.
const Piece kBuild[] = {
    {kPlate4x4, {0, 0, 0}, 20},
    // walls: long rows front and back, short ones at the sides, three courses
    {kBrick4x1, {0, kP, -1.5f * kCell}, 21},
    {kBrick4x1, {0, kP, 1.5f * kCell}, 21},
    {kBrick1x2, {-1.5f * kCell, kP, 0}, 21},
    {kBrick1x2, {1.5f * kCell, kP, 0}, 21},
    {kBrick4x1, {0, kP + kH, -1.5f * kCell}, 0},
    {kBrick4x1, {0, kP + kH, 1.5f * kCell}, 0},
    {kBrick1x2, {-1.5f * kCell, kP + kH, 0}, 0},
    {kBrick1x2, {1.5f * kCell, kP + kH, 0}, 0},
    {kBrick4x1, {0, kP + 2 * kH, -1.5f * kCell}, 21},
    {kBrick4x1, {0, kP + 2 * kH, 1.5f * kCell}, 21},
    {kBrick1x2, {-1.5f * kCell, kP + 2 * kH, 0}, 21},
    {kBrick1x2, {1.5f * kCell, kP + 2 * kH, 0}, 21},
    {kPlate4x4, {0, kP + 3 * kH, 0}, 22},
    {kRound1x1, {kCell * 1.5f, 2 * kP + 3 * kH, kCell * 1.5f}, 19},
    {kRound1x1, {kCell * 1.5f, 2 * kP + 4 * kH, kCell * 1.5f}, 19},
    {kFigure, {-0.6f, 0, -2.4f}, 0},
    {8, {-3.6f, 0, -1.2f}, 3},
    {8, {-3.6f, kH, -1.2f}, 12},
    {25, {3.4f, 0, -2.0f}, 16, 90},
    {20, {2.6f, 0, 2.8f}, 9},
    {4, {-2.8f, 0, 2.6f}, 22, 90},
};

// The bright half of the palette rains down.
constexpr std::array<int, 10> kRainColours{3, 5, 9, 11, 12, 14, 16, 17, 21, 22};
// Kind numbers, turned into meshes through icons when registerShellScenes fills the rain template;
// kRainColours goes through palette in the same way.
constexpr std::array<int, 8> kRainKinds{1, 3, 4, 8, 9, 20, 24, 25};

// Puts a mesh into the scene with a kinematic body, which gravity does not move. Pieces therefore
// stay exactly where they are placed, and a wrong height in kBuild shows as a gap or an overlap
// instead of settling.
Object& solid(Runtime& rt, const std::string& name, MeshId mesh, const MaterialPtr& m, Vec3 at,
              float yaw) {
  Object& o = rt.create(name);
  o.setPosition(at);
  o.setRotation(yawRotation(yaw));
  o.add<Renderer>(mesh, m);
  Body& b = o.add<Body>();
  b.mass = 0;
  b.setKinematic(true);
  b.pickable = false;
  return o;
}

void addShowcase(Runtime& rt, const GameContent& content) {
  Object& sky = rt.create("Sky");
  sky.add<Renderer>(kNoMesh, makeMaterial("MenuSky", style::kMenuSky)).backdrop = true;

  // A thick plate: raining bricks land on it rather than pass through.
  const Vec3 ground{80, 3, 80};
  Object& plate = rt.create("Ground");
  // Centred half its thickness down, at y = -1.5, so the top face is at y = 0, where the lowest
  // pieces of kBuild stand.
  plate.setPosition({0, -ground.y / 2, 0});
  plate.add<Renderer>(rt.meshes().add("menu ground", makeBoxMesh(ground)), content.groundDefault);
  // Half extents again: the 80x3x80 plate gives 40, 1.5, 40.
  Body& pb = plate.add<Body>(std::vector<BoxShape>{{Vec3(0), ground * 0.5f}}, 0.f);
  pb.motion = BodyMotion::Static;
  pb.pickable = false;

  int n = 0;
  for (const Piece& p : kBuild) {
    // A kind with its own tint takes the figure material, whatever colour its row in kBuild gives.
    const bool ownTint = content::findBrickKind(p.kind)->colourPart == ColourPart::OwnTint;
    // The icon is the mesh that makeBrickTemplates gave the template's root. Using it directly,
    // without the template, leaves out the StackControl, so these pieces are not bricks to code
    // that looks for one. A framed kind added to kBuild would appear without its insert, which is
    // a separate mesh.
    solid(rt, "Showcase" + std::to_string(++n), content.icons[std::size_t(p.kind)],
          ownTint ? content.figure : content.palette[std::size_t(p.colour)], p.at, p.yaw);
  }

  // Made before the camera, which is aimed at its position and keeps a pointer to it for the
  // orbit.
  Object& target = rt.create("Target");
  target.setTag(tags::kOrbitTarget);
  target.setPosition({0, 1.4f, 0});

  Object& camera = rt.create("Main Camera");
  camera.setTag(tags::kMainCamera);
  camera.add<Camera>().fovY = 46;
  camera.setPosition({-7, 7.5f, -15});
  camera.lookAt(target.position());
  camera.add<RotateCam360>().target = &target;

  // A figure that walks circles round the house, facing it.
  Object& walker = solid(rt, "Walker", content.icons[kFigure], content.figure, {0, 0, -4.2f}, 0);
  walker.add<Best360Rotate>();

  Object& rain = rt.create("BockRain");
  // The template is registered by registerShellScenes ahead of the menu scene itself, so it exists
  // by the time this builder runs.
  rain.add<BockRain>().ufo = rt.templateNamed(kRainBrickTemplate);
}

// A label in its own box inside `parent`.
Object& text(Runtime& rt, Object& parent, const std::string& name, const std::string& s, Vec2 pos,
             Vec2 size, float fontSize, Color color) {
  Object& box =
      makePanel(rt, parent, {.name = name + "Box", .pos = pos, .size = size, .image = false});
  // makeLabel is given no position or size, so the image-less box supplies both. The caller gets
  // the label back, not the box, which is what lets addConsentPanel store the age label.
  return makeLabel(rt, box, name, s, fontSize, color);
}

// Builds the title and the buttons, binding each button to `menu` by address, so the MenuScript
// must exist first and live as long as the buttons.
void addMenu(Runtime& rt, Object& canvas, MenuScript& menu) {
  Object& title = makePanel(rt, canvas,
                            {.name = "PanelTitle",
                             .anchorMin = {0.5f, 1},
                             .anchorMax = {0.5f, 1},
                             .pivot = {0.5f, 1},
                             .pos = {0, -40},
                             .size = {620, 150},
                             .color = style::kShade,
                             .corner = 40,
                             .raycast = false});
  // Both lines are placed from the panel's centre: the title covers -23 to 67 and the tagline -60
  // to -24, so they stay clear of each other inside the panel's -75 to 75.
  text(rt, title, "txtTitle", "Tessellon", {0, 22}, {600, 90}, 84, style::kWhite);
  text(rt, title, "txtTagline", "build anything, brick by brick", {0, -42}, {600, 36}, 26,
       style::kTagline);

  struct Entry {
    const char* name;
    const char* label;
    Vec2 pos, size;
    Color color;
    float fontSize;
    void (MenuScript::*op)();
  };
  // Heights count from the bottom edge to the button's centre: Play covers 120 to 220 and Quit 38
  // to 102, which leaves 18 units between them. The consent card is fitted above Quit, so moving
  // these affects its place too.
  const Entry entries[] = {
      {"btnStart", "Play", {0, 170}, {320, 100}, style::kAction, 44, &MenuScript::StartGame},
      {"btnExit", "Quit", {0, 70}, {220, 64}, kQuiet, 28, &MenuScript::exitgame},
  };
  for (const Entry& e : entries) {
    Object& b = makeButton(rt, canvas,
                           {.name = e.name,
                            .anchor = {0.5f, 0},
                            .pivot = {0.5f, 0.5f},
                            .pos = e.pos,
                            .size = e.size,
                            .color = e.color,
                            .corner = 26,
                            .label = e.label,
                            .fontSize = e.fontSize});
    b.get<Button>()->addListener(bindOp(&menu, e.op));
  }
  // The version label: plain text to a user, the reset to whoever knows.
  Object& version = makeButton(rt, canvas,
                               {.name = "txtVersion",
                                .anchor = {1, 0},
                                .pivot = {1, 0},
                                .pos = {-16, 12},
                                .size = {160, 40},
                                .color = style::kClear,
                                .corner = 0,
                                .label = std::string("v") + deployment::kAppVersion,
                                .fontSize = 20,
                                .labelColor = style::kFaint});
  version.get<Button>()->addListener(bindOp(&menu, &MenuScript::ResetStoredSettings));
}

void addConsentPanel(Runtime& rt, Object& canvas, MenuScript& menu) {
  // Full screen and shaded: nothing behind it takes a press while it shows.
  Object& panel = makePanel(rt, canvas,
                            {.name = "panelPolicy",
                             .anchorMin = {0, 0},
                             .anchorMax = {1, 1},
                             .size = {0, 0},
                             .color = style::kShade,
                             .active = false});
  // The panel is built inactive; this pointer gives MenuScript the means to show and hide it.
  menu.panelPolicy = &panel;
  // Between the title and the Quit button, covering neither: at 16:9 that leaves 420 units.
  Object& card = makePanel(rt, panel,
                           {.name = "PolicyCard",
                            .pos = {0, -45},
                            .size = {660, 410},
                            .color = style::kSheet,
                            .corner = 32});
  // The card is 410 high, so its content must fit between -205 and 205. From the top down: title
  // 185 to 135, text 135 to 55, age row 47 to -17, policy link -39 to -91, agree button -109 to
  // -181. A taller row needs the ones below it moved.
  text(rt, card, "txtPolicyTitle", "Welcome to Tessellon", {0, 160}, {600, 50}, 36, style::kWhite);
  text(rt, card, "txtPolicy",
       "Your builds and settings stay on this device. Tell us your age and agree to the "
       "privacy policy to start building.",
       {0, 95}, {580, 80}, 22, style::kBodyText);

  text(rt, card, "txtAgeCaption", "Age", {-180, 15}, {120, 60}, 30, style::kWhite);
  // The age row leaves 15 units between its parts: the minus button ends at x = -30, this box
  // covers -15 to 95, and the plus button starts at 110.
  Object& ageBox = makePanel(rt, card,
                             {.name = "AgeBox",
                              .pos = {40, 15},
                              .size = {110, 64},
                              .color = style::kWhite,
                              .corner = 16,
                              .raycast = false});
  // The first text comes from MenuScript's own constant, so a change to the default age needs no
  // edit here.
  menu.txtage =
      &makeLabel(rt, ageBox, "txtage", std::to_string(MenuScript::kDefaultAge), 40, style::kInk);

  // The rows below are filled in by position, and two neighbouring fields are both colours:
  // swapping background and label colour would still compile.
  struct Entry {
    const char* name;
    const char* label;
    Vec2 pos, size;
    Color color, labelColor;
    float fontSize;
    void (MenuScript::*op)();
  };
  const Entry entries[] = {
      {"btnAgeDown",
       "\u2013",
       {-70, 15},
       {80, 64},
       kQuiet,
       style::kWhite,
       40,
       &MenuScript::agedown},
      {"btnAgeUp", "+", {150, 15}, {80, 64}, kQuiet, style::kWhite, 40, &MenuScript::ageup},
      {"btnPrivacy",
       "Read the privacy policy",
       {0, -65},
       {380, 52},
       style::kClear,
       style::kLink,
       24,
       &MenuScript::openprivacyurl},
      {"btnAgree",
       "I agree",
       {0, -145},
       {300, 72},
       style::kTool,
       style::kWhite,
       32,
       &MenuScript::Agreed},
  };
  for (const Entry& e : entries) {
    // Children of the card, not of the canvas, so they appear and disappear together with the
    // panel.
    Object& b = makeButton(rt, card,
                           {.name = e.name,
                            .pos = e.pos,
                            .size = e.size,
                            .color = e.color,
                            .corner = 20,
                            .label = e.label,
                            .fontSize = e.fontSize,
                            .labelColor = e.labelColor});
    b.get<Button>()->addListener(bindOp(&menu, e.op));
  }
}

}  // namespace

void buildLoginScene(Runtime& rt, const GameContent& content) {
  Object& sound = rt.create("SoundObject");
  sound.setTag("SoundObject");
  sound.add<AudioSource>();
  sound.add<DontDestroyLoad>();  // one shared source for the whole session

  addShowcase(rt, content);

  // Made before the canvas is filled, because addMenu and addConsentPanel bind their buttons to it
  // and the latter also stores the panel and the age label in it.
  Object& menuObject = rt.create("MenuScript");
  MenuScript& menu = menuObject.add<MenuScript>();
  menu.privacyurl = deployment::kPrivacyUrl;

  Object& canvas = makeCanvas(rt, "Canvas");
  addMenu(rt, canvas, menu);
  addConsentPanel(rt, canvas, menu);
  // Last, because it works on the buttons that exist by now. Play gets the chime and the version
  // label stays silent, so it goes on passing for plain text; names that match neither prefix,
  // such as btnExit, play the plain click.
  addClickSounds(rt, content, {{"btnStart", content::kMenuChimeSound}, {"txtVersion", ""}});
}

// Expects content whose icons and palette are already filled, since the rain template copies from
// both.
void registerShellScenes(Runtime& rt, const std::shared_ptr<const GameContent>& content) {
  const GameContent& c = *content;
  rt.registerTemplate(kRainBrickTemplate, [&](Object& root) {
    // Kind 8 in colour 3 is the template's starting look; both also appear in the lists given to
    // FallingBrick below.
    root.add<Renderer>(c.icons[8], c.palette[3]);
    Body& body = root.add<Body>();  // boxes from the mesh it ends up with
    body.pickable = false;
    auto& fall = root.add<FallingBrick>();
    for (int k : kRainKinds) fall.meshes.push_back(c.icons[std::size_t(k)]);
    for (int i : kRainColours) fall.colours.push_back(c.palette[std::size_t(i)]);
  });
  // These builders run later, whenever the scene is opened, so they capture the shared pointer by
  // value instead of the reference `c`.
  rt.registerScene(kMenuScene, [content](Runtime& r) { buildLoginScene(r, *content); });
  rt.registerScene(kLoadingScene, [content](Runtime& r) { buildLoadingScene(r, *content); });
}

}  // namespace tess
