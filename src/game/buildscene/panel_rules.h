// Which panel closes which: the one table of the build scene's panels and dialogs. Opening a
// panel, the back key and a tap outside each close the panels their row names, in the
// row's order; the same table says which of them cover the build view, so that nothing
// under them hears a key, as nothing hears a tap.
#pragma once

#include <span>

#include "engine/object.h"

namespace tess {

class GameManager;

namespace panels {

enum class Panel {
  Pause,
  Restart,
  Exit,
  Bricks,
  Color,
  ColorGround,
  ColorSky,
  SaveMenu,
  Delete,
  RateUs,
  KeyList,
  Preview
};

enum class When {
  PauseOpens,         // the first open of the restart question and the colour panel
  RestartToggled,     // the pause panel, whichever way it goes
  RestartOpens,       // the colour panel
  SaveMenuOpens,      // the first open of restart, colour, pause
  BrickPanelToggled,  // the first open colour panel
  BackKey,            // the first open, topmost first; none open: the pause panel toggles
  TapOutside,         // the topmost open one, when the tap misses it and every control
};

// The panel's object; null when the scene has none.
Object* object(const GameManager& gm, Panel panel);
bool isOpen(const GameManager& gm, Panel panel);
// Closes it as its own close control does (the catalogue takes its banner along).
void close(GameManager& gm, Panel panel);

// Closes what `when` closes; true when something closed.
bool closeFor(GameManager& gm, When when);
// The panels a tap outside closes, topmost first.
std::span<const Panel> tapOutsideOrder();

// A dialog or panel that covers the build view is open: the brick keys do nothing.
bool coversBuildView(const GameManager& gm);
// Any panel or dialog of the table is open.
bool anyOpen(const GameManager& gm);

}  // namespace panels
}  // namespace tess
