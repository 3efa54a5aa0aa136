/*
 * Decides which panels close on an occasion, using a constant table that pairs each occasion with
 * an ordered panel list and a rule. closeFor finds the row, tests its panels with isOpen and shuts
 * them with close; the tap order and anyOpen read the same table. No open state is stored here: it
 * is read on each call from the panel object's active flag, so a panel without an object counts as
 * closed.
 */
#include "game/buildscene/panel_rules.h"

#include <initializer_list>

#include "engine/runtime.h"
#include "game/buildscene/desktop_controls.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/screenshot_script.h"

namespace tess::panels {

namespace {

// FirstOpen stops after closing one panel, so the row's order decides; Each closes every open
// panel in the row.
enum class Rule { FirstOpen, Each };

struct Row {
  When when;
  Rule rule;
  std::initializer_list<Panel> panels;
};

using enum Panel;

// Which panel closes which, one row per occasion. Dialogs that stand over other panels come
// first in the back key's and the tap's rows; the back key keeps the restart question and
// the colour panels first, and never closes the catalogue or the quit question.
const Row kRows[] = {
    {When::PauseOpens, Rule::FirstOpen, {Restart, Color}},
    {When::RestartToggled, Rule::Each, {Pause}},
    {When::RestartOpens, Rule::Each, {Color}},
    {When::SaveMenuOpens, Rule::FirstOpen, {Restart, Color, Pause}},
    {When::BrickPanelToggled, Rule::FirstOpen, {Color, ColorGround, ColorSky}},
    {When::BackKey,
     Rule::FirstOpen,
     {Restart, Color, ColorGround, ColorSky, KeyList, Preview, Delete, RateUs, SaveMenu}},
    {When::TapOutside,
     Rule::FirstOpen,
     {Exit, Restart, Pause, KeyList, Preview, Color, ColorGround, ColorSky, Delete, RateUs,
      SaveMenu, Bricks}},
};

// An occasion added without a row would silently act as PauseOpens.
const Row& rowFor(When when) {
  for (const Row& row : kRows)
    if (row.when == when) return row;
  return kRows[0];  // every occasion has its row
}

// Bricks and KeyList are left out: with only the catalogue open, anyOpen is true but
// coversBuildView is false.
constexpr Panel kCoverTheBuildView[] = {Pause,  Restart, Exit,        SaveMenu, Delete,
                                        RateUs, Color,   ColorGround, ColorSky, Preview};

ScreenShotScript* screenshots(const GameManager& gm) {
  return gm.runtime().findComponent<ScreenShotScript>();
}

bool closeFirstOpen(GameManager& gm, std::initializer_list<Panel> list) {
  for (Panel p : list) {
    if (isOpen(gm, p)) {
      close(gm, p);
      return true;
    }
  }
  return false;
}

}  // namespace

Object* object(const GameManager& gm, Panel panel) {
  switch (panel) {
    case Pause:
      return gm.PanelPause.get();
    case Restart:
      return gm.PanelRestart.get();
    case Exit:
      return gm.PanelExit.get();
    case Bricks:
      return gm.PanelBricks.get();
    case Color:
      return gm.PanelColor.get();
    case ColorGround:
      return gm.PanelColorGround.get();
    case ColorSky:
      return gm.PanelColorSky.get();
    case SaveMenu:
      return gm.PanelSaveMenu.get();
    case Delete:
      return gm.PanelDelete.get();
    case RateUs:
      return gm.PanelRateUs.get();
    // The key list is looked up on the manager's own object, the preview across the whole runtime.
    case KeyList: {
      const DesktopControls* keys = gm.object().get<DesktopControls>();
      return keys ? keys->PanelHelp.get() : nullptr;
    }
    case Preview: {
      const ScreenShotScript* shots = screenshots(gm);
      return shots ? shots->panelScreenShot.get() : nullptr;
    }
  }
  return nullptr;
}

bool isOpen(const GameManager& gm, Panel panel) {
  const Object* o = object(gm, panel);
  return o && o->activeSelf();
}

// Panels with a close method of their own go through it so that its side effects run:
// ClosePanelBricks also hides the banner. The rest are only deactivated.
void close(GameManager& gm, Panel panel) {
  switch (panel) {
    case Bricks:
      gm.ClosePanelBricks();
      return;
    case SaveMenu:
      gm.CloseSaveMenu();
      return;
    case Delete:
      gm.CloseDeleteUyari();
      return;
    case RateUs:
      gm.CloseRatePanel();
      return;
    case Preview:
      if (ScreenShotScript* shots = screenshots(gm)) shots->ClosePanelScreenShot();
      return;
    default:
      if (Object* o = object(gm, panel)) o->setActive(false);
  }
}

bool closeFor(GameManager& gm, When when) {
  const Row& row = rowFor(when);
  // With Color and SaveMenu open, BackKey closes Color and leaves SaveMenu for the next press.
  if (row.rule == Rule::FirstOpen) return closeFirstOpen(gm, row.panels);
  bool closed = false;
  for (Panel p : row.panels) {
    if (!isOpen(gm, p)) continue;
    close(gm, p);
    closed = true;
  }
  return closed;
}

// The span points into kRows, which lasts as long as the program, so it does not dangle.
std::span<const Panel> tapOutsideOrder() {
  const auto& list = rowFor(When::TapOutside).panels;
  return {list.begin(), list.size()};
}

// Relies on the TapOutside row naming every Panel value; one missing there would not count as
// open.
bool anyOpen(const GameManager& gm) {
  for (Panel p : tapOutsideOrder())
    if (isOpen(gm, p)) return true;
  return false;
}

bool coversBuildView(const GameManager& gm) {
  for (Panel p : kCoverTheBuildView)
    if (isOpen(gm, p)) return true;
  return false;
}

}  // namespace tess::panels
