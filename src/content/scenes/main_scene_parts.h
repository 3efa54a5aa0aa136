// The pieces of the build scene that live in files of their own, called by buildMainScene.
#pragma once

#include "engine/runtime.h"

namespace tess {

class AdsManager;
class GameManager;

// Advert objects, rating panel, sharing, screenshots, the daily reminder.
// The undo history, keyboard and mouse controls, Undo/Redo buttons and the F1 help overlay.
void addDesktopControls(Runtime& rt, Object& canvas, Object& manager);

void addEngagement(Runtime& rt, Object& canvas, GameManager& gm, Object& adsObject,
                   AdsManager& ads);

}  // namespace tess
