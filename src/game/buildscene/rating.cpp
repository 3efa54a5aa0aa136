// The rating panel: confirming it unlocks brick kind 34 at once and at every later start.
#include "engine/runtime.h"
#include "game/buildscene/game_manager.h"

namespace tess {

void GameManager::ShowRateUsPanel() { setOpen(PanelRateUs, true); }
void GameManager::CloseRatePanel() { setOpen(PanelRateUs, false); }

void GameManager::RateUs() {
  runtime().settings().setInt("Rated", 1);
  setOpen(PanelRateUs, false);
  setOpen(Button34, true);
  setOpen(ButtonGift, false);
}

}  // namespace tess
