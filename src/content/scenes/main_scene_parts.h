// The pieces of the build scene that live in files of their own, called by buildMainScene.
#pragma once

#include <functional>

#include "engine/runtime.h"
#include "game/buildscene/panel_rules.h"

namespace tess {

class AdsManager;
class GameManager;

// A panel's close control: a small round cross in its top right corner, closing it as the
// back key and a tap outside do.
Object& addCloseControl(Runtime& rt, Object& panel, GameManager& gm, panels::Panel which,
                        Vec2 inset = {-16, -16});
// The same with what it calls given.
Object& addCloseControl(Runtime& rt, Object& panel, std::function<void()> close,
                        Vec2 inset = {-16, -16});

// Advert objects, rating panel, sharing, screenshots, the daily reminder.
// The undo history and the keyboard and mouse controls, on the manager object; they update
// before MoveStack, so a turn asked by a key starts in the same frame as one asked by its
// button. Then the Undo/Redo buttons and the F1 help overlay.
void addDesktopComponents(Object& manager);
void addDesktopControls(Runtime& rt, Object& canvas, Object& manager);

void addEngagement(Runtime& rt, Object& canvas, GameManager& gm, Object& adsObject,
                   AdsManager& ads);

// The first-start hint, and the note line that says what an action did (main_scene_guide).
void addFirstStartHint(Runtime& rt);
void addPlayerNote(Runtime& rt);

// The save panel's export button (after the save panel exists).
void addExportButton(Runtime& rt, GameManager& gm);

}  // namespace tess
