// The pieces of the build scene that live in files of their own, called by buildMainScene.
#pragma once

#include "engine/runtime.h"

namespace tess {

class AdsManager;
class GameManager;

// Advert objects, rating panel, sharing, screenshots, the daily reminder.
void addEngagement(Runtime& rt, Object& canvas, GameManager& gm, Object& adsObject,
                   AdsManager& ads);

// The save panel's export button (after the save panel exists).
void addExportButton(Runtime& rt, GameManager& gm);

}  // namespace tess
