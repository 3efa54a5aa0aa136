// The build scene's desktop pieces: the undo history, the keyboard and mouse controls, the
// Undo and Redo buttons in the free space under the pause and Builds buttons, and the help
// overlay that F1 shows.
#include "content/scenes/main_scene_parts.h"
#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "game/buildscene/desktop_controls.h"
#include "game/buildscene/undo_history.h"

namespace tess {

namespace {

using namespace style;

struct HelpRow {
  const char* keys;
  const char* does;
};

// The number of rows sets the height of the help panel, so a row added here makes the panel taller
// with no other change. The text is display only and binds no key.
constexpr HelpRow kHelpRows[] = {
    {"Arrow keys, W A S D", "step the brick"},
    {"Q, E", "turn it left, right"},
    {"Space", "stack a copy on top"},
    {"Delete", "remove it"},
    {"1 .. 9", "the last kinds you used"},
    {"Ctrl+Z", "undo"},
    {"Ctrl+Shift+Z", "redo"},
    {"Right-drag", "orbit the camera"},
    {"Mouse wheel", "zoom"},
    {"Esc", "close what is on top, else pause"},
    {"F1", "show or hide this list"},
};

// The pad hangs from the top left corner. Its top is 284 units down, 12 below the pause pad that
// addPauseButton places, which starts at 156 and is 116 high. Moving either one means moving the
// other.
void addUndoButtons(Runtime& rt, Object& canvas, UndoHistory& history) {
  Object& pad = makePanel(rt, canvas,
                          {.name = "PanelUndo",
                           .anchorMin = {0, 1},
                           .anchorMax = {0, 1},
                           .pivot = {0, 1},
                           .pos = {24, -284},
                           .size = {244, 100},
                           .color = kPad,
                           .corner = 32,
                           .shield = true});
  struct Def {
    const char* name;
    const char* label;
    float x;
    void (UndoHistory::*op)();
  };
  // The centres at -58 and 58 with a width of 104 leave a gap of 12 between the buttons and a
  // margin of 12 at either end of the 244 wide pad.
  const Def defs[] = {{"ButtonUndo", "Undo", -58, &UndoHistory::Undo},
                      {"ButtonRedo", "Redo", 58, &UndoHistory::Redo}};
  for (const Def& d : defs) {
    Object& b = makeButton(rt, pad,
                           {.name = d.name,
                            .pos = {d.x, 0},
                            .size = {104, 78},
                            .color = kQuiet,
                            .corner = 20,
                            .label = d.label,
                            .fontSize = 24});
    b.get<Button>()->addListener(bindOp(&history, d.op));
  }
  // The buttons are looked up by the names given in defs, so this has to follow the loop, and a
  // renamed button has to be renamed here too.
  history.ButtonUndo = rt.find("ButtonUndo");
  history.ButtonRedo = rt.find("ButtonRedo");
  // The buttons are created in kQuiet, the same colour as spent, so they begin with the look of
  // having nothing to undo or redo.
  history.ready = kTool;
  history.spent = kQuiet;
}

// Sized to the free middle of the build view at 16:9, between the left-hand controls, the
// catalogue and the strips at the bottom, so that it covers no control at any screen shape.
Object& addHelpPanel(Runtime& rt, DesktopControls& controls) {
  Object& canvas = makeCanvas(rt, "HelpCanvas", 8);
  constexpr float kRow = 28, kTop = 64, kBottom = 14;
  // With the 11 rows above this is 64 + 28 * 11 + 14 = 386.
  const float height = kTop + kRow * float(std::size(kHelpRows)) + kBottom;
  Object& panel = makePanel(rt, canvas,
                            {.name = "PanelHelp",
                             .pos = {12, 0},
                             .size = {620, height},
                             .color = kSheet,
                             .corner = 24,
                             .active = false,
                             .shield = true});
  Object& title = makeLabel(rt, panel, "PanelHelpTitle", "Keys and mouse", 26, kWhite);
  title.get<UIRect>()->anchorMin = {0, 1};
  title.get<UIRect>()->pivot = {0.5f, 1};
  title.get<UIRect>()->size = {0, 48};
  title.setLocalPosition({0, -10, 0});
  // Closing goes through the controls' own ShowHelp instead of hiding the panel directly here.
  addCloseControl(rt, panel, bindOp(&controls, &DesktopControls::ShowHelp), {-12, -10});
  // Centre of the first row, measured from the panel's middle. At a height of 386 it is 193 - 64 -
  // 14 = 115; the last row is then at -165, which leaves kBottom free under it.
  float y = height / 2 - kTop - kRow / 2;
  for (const HelpRow& row : kHelpRows) {
    // The keys run from -285 to -45 and the descriptions from -35 to 295, inside the panel's half
    // width of 310. The labels have the same two names in every row, so a name does not identify a
    // row.
    for (int column = 0; column < 2; ++column) {
      const bool keys = column == 0;
      Object& label =
          makeLabel(rt, panel, std::string("Help") + (keys ? "Keys" : "Does"),
                    keys ? row.keys : row.does, 19, keys ? kHelpKeys : kWhite, TextAlign::Left);
      UIRect& r = *label.get<UIRect>();
      r.anchorMin = r.anchorMax = {0.5f, 0.5f};
      r.pivot = {0, 0.5f};
      r.size = {keys ? 240.f : 330.f, kRow};
      label.setLocalPosition({keys ? -285.f : -35.f, y, 0});
    }
    y -= kRow;
  }
  return panel;
}

}  // namespace

// Has to run before addDesktopControls, which looks for both components on the manager and builds
// no buttons or help panel for one that is absent.
void addDesktopComponents(Object& manager) {
  manager.add<DesktopControls>();
  manager.add<UndoHistory>();
}

// The two halves are independent: a manager with just one of the components gets just that one's
// interface.
void addDesktopControls(Runtime& rt, Object& canvas, Object& manager) {
  if (UndoHistory* history = manager.get<UndoHistory>()) addUndoButtons(rt, canvas, *history);
  if (DesktopControls* controls = manager.get<DesktopControls>())
    controls->PanelHelp = &addHelpPanel(rt, *controls);
}

}  // namespace tess
