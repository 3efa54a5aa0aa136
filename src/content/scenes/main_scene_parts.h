// The pieces of the build scene that live in files of their own, called by buildMainScene.
#pragma once

#include "engine/runtime.h"

namespace tess {

class AdsManager;
class GameManager;

// Advert objects, rating panel, sharing, screenshots, the daily reminder.
// The undo history and the keyboard and mouse controls, on the manager object; they update
// before MoveStack, so a turn asked by a key starts in the same frame as one asked by its
// button. Then the Undo/Redo buttons and the F1 help overlay.
void addDesktopComponents(Object& manager);
void addDesktopControls(Runtime& rt, Object& canvas, Object& manager);

void addEngagement(Runtime& rt, Object& canvas, GameManager& gm, Object& adsObject,
                   AdsManager& ads);

// The save panel's export button (after the save panel exists).
void addExportButton(Runtime& rt, GameManager& gm);

}  // namespace tess
