/*
 * Builds the pause button, the colour tabs, the ground and sky colour panels and the pause,
 * restart and quit screens, and wires their buttons to GameManager methods. addMainScenePanels
 * runs it all, and first fills in the ground materials, because the ground panel reads their
 * colours while making its swatches. The colour panels and the screens start inactive and are
 * stored in GameManager handles, through which its methods can show them. Buttons are described in
 * small tables that shared helpers turn into objects. The close control can be used by other
 * panels too, with a function or a panel's identifier.
 */
#include "content/scenes/main_scene_panels.h"

#include <functional>
#include <string>
#include <vector>

#include "content/palette.h"
#include "content/scenes/main_scene_parts.h"
#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "game/buildscene/game_manager.h"
#include "game/surroundings/themes.h"

namespace tess {

namespace {

using Op = void (GameManager::*)();

// A button of a panel: what it says and the operations it calls, in order.
struct Action {
  std::string name;
  std::string label;
  Color color;
  std::vector<Op> ops;
};

// Adds one listener for each operation and keeps the order of the list, which matters where a
// button first opens something and then marks it. The object must have a Button component, as the
// pointer is used unchecked.
void bind(Object& button, GameManager& gm, const std::vector<Op>& ops) {
  for (Op op : ops) button.get<Button>()->addListener(bindOp(&gm, op));
}

// A caption centred at `pos` of `parent`, taking no pointers.
void addCaption(Runtime& rt, Object& parent, const std::string& name, const std::string& text,
                Vec2 pos, Vec2 size, float fontSize, Color color = style::kCaption) {
  Object& label = makeLabel(rt, parent, name, text, fontSize, color);
  UIRect* r = label.get<UIRect>();
  // Both anchors are put at the parent's middle, so that pos is an offset from there and size is
  // the caption's real size and not an addition to the parent's.
  r->anchorMin = r->anchorMax = Vec2(0.5f);
  r->size = size;
  label.setLocalPosition({pos.x, pos.y, 0});
}

// ---- Pause, restart and exit: a dimmed screen with a card in its middle ----

// The dim takes the taps that would reach the build controls; the card only shows, so
// each button on it is the second UI element under the pointer, as everywhere in the scene.
Object& addModal(Runtime& rt, Object& canvas, const std::string& name, const char* title,
                 Vec2 cardSize, Handle& field) {
  // Anchored to all four corners with a size of 0, the dim fills the canvas at any screen shape.
  Object& dim = makePanel(rt, canvas,
                          {.name = name,
                           .anchorMin = {0, 0},
                           .anchorMax = {1, 1},
                           .size = {0, 0},
                           .color = style::kDim,
                           .active = false,
                           .shield = true,
                           .modal = true});
  // The field refers to the dim and not to the card. The card is a child of the dim, so activating
  // or hiding this one object takes the card and its contents along.
  field = &dim;
  Object& card = makePanel(rt, dim,
                           {.name = name + "Card",
                            .size = cardSize,
                            .color = style::kCard,
                            .corner = 28,
                            .raycast = false,
                            .shield = true});
  // The title's centre is 44 below the card's top edge: on a card 270 high it is at 135 - 44 = 91.
  addCaption(rt, card, name + "Title", title, {0, cardSize.y / 2 - 44}, {cardSize.x - 40, 44}, 34,
             style::kWhite);
  return card;
}

// Lays the buttons out in a line from the centre of the first one, moving by step each time. A
// vertical step gives the pause card's column, a horizontal one a row. Nothing checks that they
// fit, so the caller has to size the card for the count.
void addButtons(Runtime& rt, Object& card, GameManager& gm, const std::vector<Action>& actions,
                Vec2 first, Vec2 step, Vec2 size) {
  Vec2 pos = first;
  for (const Action& a : actions) {
    Object& b = makeButton(rt, card,
                           {.name = a.name,
                            .pos = pos,
                            .size = size,
                            .color = a.color,
                            .corner = 18,
                            .label = a.label,
                            .fontSize = 26});
    bind(b, gm, a.ops);
    pos += step;
  }
}

// Resume is bound to the same method as the pause button in the build view, so ShowPauseMenu
// serves for opening and for closing.
void addPausePanel(Runtime& rt, Object& canvas, GameManager& gm) {
  const std::vector<Action> rows = {
      {"ButtonResume", "Resume", style::kArrow, {&GameManager::ShowPauseMenu}},
      {"ButtonRestart", "Restart", style::kPlain, {&GameManager::ShowRestartMenu}},
      {"ButtonMenu", "Main menu", style::kPlain, {&GameManager::GoToLobby}},
      {"ButtonExit", "Quit", style::kDanger, {&GameManager::ShowExitPanel}},
  };
  // Room for one more row below the last: the graphics quality (main_scene_render.cpp).
  constexpr int kSpareRows = 1;
  constexpr float kRow = 76, kTitle = 96, kMargin = 28;
  // Four rows and the spare one give 96 + 76 * 5 + 28 = 504. The spare row is counted here but not
  // filled, so the place at the bottom stays free for the extra control.
  const float height = kTitle + kRow * float(rows.size() + kSpareRows) + kMargin;
  Object& card = addModal(rt, canvas, "PanelPause", "Paused", {420, height}, gm.PanelPause);
  // At a height of 504 the first row is at 252 - 96 - 38 + 6 = 124, and the others follow at 48,
  // -28 and -104. The spare row's centre is therefore -180, which a control put there has to
  // match.
  addButtons(rt, card, gm, rows, {0, height / 2 - kTitle - kRow / 2 + 6}, {0, -kRow}, {320, 62});
}

// Meant for exactly two choices: they are centred at -120 and 120, and a third would land at 360,
// outside the card's half width of 280.
void addConfirmation(Runtime& rt, Object& canvas, GameManager& gm, const std::string& name,
                     const char* title, const char* question, const std::vector<Action>& choices,
                     Handle& field) {
  Object& card = addModal(rt, canvas, name, title, {560, 270}, field);
  addCaption(rt, card, name + "Text", question, {0, 20}, {500, 60}, 22);
  addButtons(rt, card, gm, choices, {-120, -80}, {240, 0}, {210, 64});
}

// ---- Ground and sky colour panels ----

constexpr Vec2 kColourPanelSize{600, 420};
// Ten columns at a pitch of 52 with swatches of 44 take 9 * 52 + 44 = 512 of the panel's 600.
constexpr int kPaletteColumns = 10;

// Holds a function and not an Op, since a palette swatch calls a method with its index as
// argument.
struct Swatch {
  std::string name;
  std::string caption;  // empty: none
  Color color;
  std::function<void()> fn;
};

// centre.x is the middle of the rows, but centre.y is the height of the first row, and further
// rows go down from it. columns must be above zero, because it is used as a divisor.
void addSwatches(Runtime& rt, Object& panel, const std::vector<Swatch>& swatches, Vec2 centre,
                 float pitch, float size, int columns) {
  // A list shorter than one row is centred by its own length: three swatches at a pitch of 66
  // stand at -66, 0 and 66. With more than one row, a last row that is not full starts at the left
  // edge. An empty list makes nothing.
  const int perRow = std::min(columns, int(swatches.size()));
  const float left = centre.x - pitch * float(perRow - 1) / 2;
  for (std::size_t i = 0; i < swatches.size(); ++i) {
    const Swatch& s = swatches[i];
    // Swatch 12 of the palette, with ten columns, is in column 2 of row 1. With the pitch of 52
    // and the first row at 28 it stands at x = -234 + 104 = -130 and y = 28 - 52 = -24.
    const Vec2 pos{left + pitch * float(int(i) % columns),
                   centre.y - pitch * float(int(i) / columns)};
    Color shown = s.color;
    shown.a = 1;  // a fixed sky's alpha is for the saved build, not for the swatch
    // A corner radius of half the size makes the swatch a circle.
    Object& b = makeButton(
        rt, panel,
        {.name = s.name, .pos = pos, .size = {size, size}, .color = shown, .corner = size / 2});
    b.get<Button>()->addListener(s.fn);
    // The caption is as wide as the pitch, so neighbouring captions meet but do not overlap.
    // Longer words need a larger pitch.
    if (!s.caption.empty())
      addCaption(rt, panel, s.name + "Caption", s.caption, {pos.x, pos.y - size / 2 - 12},
                 {pitch, 18}, 14);
  }
}

// One colour panel: named colours, the palette, and the random and theme buttons.
void addColourPanel(Runtime& rt, Object& canvas, const GameContent& content, GameManager& gm,
                    const std::string& name, const std::string& tag, const char* title,
                    const std::string& prefix, const std::vector<Swatch>& named,
                    void (GameManager::*palette)(int), Op random, Handle& field,
                    panels::Panel closeAs) {
  Object& panel = makePanel(rt, canvas,
                            {.name = name,
                             .pos = {0, 10},
                             .size = kColourPanelSize,
                             .color = style::kPanel,
                             .corner = 28,
                             .active = false,
                             .tag = tag,
                             .shield = true,
                             .modal = true});
  field = &panel;
  // Positions below are measured from the panel's middle, where the top edge is 210. The named
  // colours are at 115, the palette starts at 28 and the two buttons are at -168.
  const float top = kColourPanelSize.y / 2;
  addCaption(rt, panel, name + "Title", title, {0, top - 30}, {400, 40}, 30, style::kWhite);
  addCloseControl(rt, panel, gm, closeAs, {-14, -10});
  // Eight named colours fit in the row. A ninth would start a second row at 115 - 66 = 49 and run
  // into the palette's first row at 28.
  addSwatches(rt, panel, named, {0, top - 95}, 66, 54, 8);

  std::vector<Swatch> colours;
  // The index given to the palette method is the swatch's own place in content.palette, so what is
  // shown and what is selected stay in step. The content must hold at least kPalette entries, none
  // of them null, as they are read unchecked.
  for (int i = 0; i < GameManager::kPalette; ++i)
    colours.push_back({prefix + "Color" + std::to_string(i), "",
                       content.palette[std::size_t(i)]->color, bindOp(&gm, palette, i)});
  addSwatches(rt, panel, colours, {0, top - 182}, 52, 44, kPaletteColumns);

  // The random operation differs between the ground and sky panels, while the theme button calls
  // the same method from both.
  const std::vector<Action> actions = {
      {prefix + "Random", "\u2684  Random", style::kArrow, {random}},
      {prefix + "Theme", "\u2605  Next theme", style::kTool, {&GameManager::SelectRandomTheme}},
  };
  addButtons(rt, panel, gm, actions, {-130, -top + 42}, {260, 0}, {236, 56});
}

// The objects' names are the prefix followed by a label, and the palette and the two buttons share
// that prefix. A named colour labelled Random or Theme would therefore get the same name as a
// button.
void addGroundAndSkyPanels(Runtime& rt, Object& canvas, const GameContent& content,
                           GameManager& gm) {
  std::vector<Swatch> grounds;
  for (const NamedGround& g : namedGrounds()) {
    // Each entry points to a material field of gm, which is read now. If the field is null the
    // swatch is still made and can be pressed, but shows the default colour. The swatch does not
    // follow a later change of the material.
    const MaterialPtr& m = gm.*g.material;
    grounds.push_back({"ButtonGround" + std::string(g.label), std::string(g.label),
                       m ? m->color : Color{}, bindOp(&gm, g.select)});
  }
  addColourPanel(rt, canvas, content, gm, "PanelColorGround", "panelcolorsground", "Ground",
                 "ButtonGround", grounds, &GameManager::SelectGroundColor,
                 &GameManager::SelectRandomGround, gm.PanelColorGround, panels::Panel::ColorGround);

  // The sky swatches take their colours straight from the table, so unlike the grounds they do not
  // depend on the materials in gm.
  std::vector<Swatch> skies;
  for (const NamedSky& s : namedSkies())
    skies.push_back(
        {"ButtonSky" + std::string(s.label), std::string(s.label), s.color, bindOp(&gm, s.select)});
  addColourPanel(rt, canvas, content, gm, "PanelColorSky", "panelcolorssky", "Sky", "ButtonSky",
                 skies, &GameManager::SelectSkyColor, &GameManager::SelectRandomSky,
                 gm.PanelColorSky, panels::Panel::ColorSky);
}

// ---- Controls in the build view ----

// The three colour tabs at the bottom middle: each opens its colour panel and marks itself.
void addColourTabs(Runtime& rt, Object& canvas, GameManager& gm) {
  Object& strip = makePanel(rt, canvas,
                            {.name = "PanelColorTabs",
                             .anchorMin = {0.5f, 0},
                             .anchorMax = {0.5f, 0},
                             .pivot = {0.5f, 0},
                             .pos = {-120, 24},
                             .size = {360, 116},
                             .color = style::kPad,
                             .corner = 36,
                             .shield = true});
  // field says which GameManager handle receives the tab's marker, so one loop can fill three
  // different fields.
  struct Tab {
    const char* name;
    const char* label;
    const char* marker;
    Handle GameManager::*field;
    Op show, mark;
  };
  const Tab tabs[] = {
      {"ButtonTabBricks", "Brick\ncolour", "panelBrick", &GameManager::panelBrick,
       &GameManager::PanelColorsShow, &GameManager::ShowBrickPanel},
      {"ButtonTabGround", "Ground\ncolour", "panelGround", &GameManager::panelGround,
       &GameManager::PanelGroundShow, &GameManager::ShowGroundPanel},
      {"ButtonTabSky", "Sky\ncolour", "panelSky", &GameManager::panelSky,
       &GameManager::PanelSkyShow, &GameManager::ShowSkyPanel},
  };
  // The centres are -112, 0 and 112. Markers 108 wide then have 4 units between them and end at
  // 166, inside the strip's half width of 180. The marker is 12 larger than its button each way,
  // which leaves a rim of 6 in view.
  float x = -112;
  for (const Tab& t : tabs) {
    // The marker is a ring behind its tab; it shows only and takes no pointers.
    Object& marker = makePanel(rt, strip,
                               {.name = t.marker,
                                .pos = {x, 0},
                                .size = {108, 100},
                                .color = style::kHighlight,
                                .corner = 26,
                                .raycast = false,
                                .active = t.field == &GameManager::panelBrick});
    // Only the brick tab's marker is created active, so that tab is the marked one at the start.
    // The marker is made before its button so that it lies behind it.
    gm.*t.field = &marker;
    Object& b = makeButton(rt, strip,
                           {.name = t.name,
                            .pos = {x, 0},
                            .size = {96, 88},
                            .color = style::kTool,
                            .corner = 20,
                            .label = t.label,
                            .fontSize = 20});
    // The panel is opened first and the tab marked second, as the listeners are added in this
    // order.
    bind(b, gm, {t.show, t.mark});
    x += 112;
  }
}

// The pad is 12 larger than the button on every side. Its lower edge is 272 below the screen's
// top, and the undo pad in main_scene_desktop.cpp counts on that.
void addPauseButton(Runtime& rt, Object& canvas, GameManager& gm) {
  Object& pad = makePanel(rt, canvas,
                          {.name = "PanelMenuButton",
                           .anchorMin = {0, 1},
                           .anchorMax = {0, 1},
                           .pivot = {0, 1},
                           .pos = {24, -156},
                           .size = {116, 116},
                           .color = style::kPad,
                           .corner = 36,
                           .shield = true});
  Object& b = makeButton(rt, pad,
                         {.name = "btnPause",
                          .size = {92, 92},
                          .color = style::kPlain,
                          .corner = 22,
                          .label = "\u275A\u275A",
                          .fontSize = 34});
  bind(b, gm, {&GameManager::ShowPauseMenu});
}

}  // namespace

// Anchor and pivot are both the panel's top right corner, so a negative inset moves the button
// inwards: {-14, -10} is 14 to the left and 10 down. The button's name comes from the panel's, and
// the button is returned so that the caller can adjust it.
Object& addCloseControl(Runtime& rt, Object& panel, std::function<void()> close, Vec2 inset) {
  Object& b = makeButton(rt, panel,
                         {.name = panel.name() + "Close",
                          .anchor = {1, 1},
                          .pivot = {1, 1},
                          .pos = inset,
                          .size = {48, 48},
                          .color = style::kQuiet,
                          .corner = 24,
                          .label = "\u2715",
                          .fontSize = 24});
  b.get<Button>()->addListener(std::move(close));
  return b;
}

Object& addCloseControl(Runtime& rt, Object& panel, GameManager& gm, panels::Panel which,
                        Vec2 inset) {
  // The listener keeps a ComponentRef and asks for the component again at each press, so a press
  // after the GameManager has gone does nothing instead of using a stale pointer.
  ComponentRef<GameManager> ref(&gm);
  return addCloseControl(
      rt, panel,
      [ref, which] {
        if (GameManager* g = ref.get()) panels::close(*g, which);
      },
      inset);
}

// Call once while the scene is being built. Controls of the build view go on the canvas passed in,
// and the pause, restart and quit screens on one made here.
void addMainScenePanels(Runtime& rt, Object& canvas, const GameContent& content, GameManager& gm) {
  using G = GameManager;
  // Pairs each material field with its key in the content's map. This loop must come before
  // addGroundAndSkyPanels, which reads the fields for the swatch colours.
  const std::pair<MaterialPtr G::*, const char*> groundFields[] = {
      {&G::GroundMaterialBlack, "GroundMaterialBlack"},
      {&G::GroundMaterialGray, "GroundMaterialGray"},
      {&G::GroundMaterialWhite, "GroundMaterialWhite"},
      {&G::GroundMaterialRed, "GroundMaterialRed"},
      {&G::GroundMaterialBlue, "GroundMaterialBlue"},
      {&G::GroundMaterialGreen, "GroundMaterialGreen"},
      {&G::GroundMaterialYellow, "GroundMaterialYellow"}};
  for (const auto& [field, name] : groundFields) {
    auto it = content.groundMaterials.find(name);
    // A name the content does not have leaves the field as it was, and no error is raised.
    if (it != content.groundMaterials.end()) gm.*field = it->second;
  }

  addPauseButton(rt, canvas, gm);
  addColourTabs(rt, canvas, gm);
  addGroundAndSkyPanels(rt, canvas, content, gm);

  Object& modal = makeCanvas(rt, "PanelsCanvas", 8);
  // The confirmations are made after the pause panel on the same canvas, so they lie over it if
  // both are active, as when Restart is pressed on the pause card.
  addPausePanel(rt, modal, gm);
  // Cancel calls the same method that opens the panel from the pause card, so ShowRestartMenu, and
  // likewise ShowExitPanel below, must keep working in both directions.
  addConfirmation(rt, modal, gm, "PanelRestart", "Restart?",
                  "The bricks on the plate are cleared and a new build begins.",
                  {{"ButtonRestartNo", "Cancel", style::kPlain, {&GameManager::ShowRestartMenu}},
                   {"ButtonRestartYes", "Restart", style::kDanger, {&GameManager::RestartGame}}},
                  gm.PanelRestart);
  addConfirmation(rt, modal, gm, "PanelExit", "Quit Tessellon?",
                  "Bricks that are not saved are lost.",
                  {{"ButtonExitNo", "Cancel", style::kPlain, {&GameManager::ShowExitPanel}},
                   {"ButtonExitYes", "Quit", style::kDanger, {&GameManager::ExitGame}}},
                  gm.PanelExit);
}

}  // namespace tess
