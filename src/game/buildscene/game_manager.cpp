/*
 * Gives the rest of GameManager its null-tolerant access to panels and the advert component, and
 * binds operation names to its methods. Panel state is not stored here: isOpen() and setOpen()
 * read and write the panel object's active flag directly.
 */
#include "game/buildscene/game_manager.h"

#include "engine/operations.h"
#include "engine/runtime.h"
#include "game/engagement/ads_manager.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

// Null when the handle is empty or its object has no AdsManager, so callers must test the result.
AdsManager* GameManager::ads() const {
  Object* o = adsmanager.get();
  return o ? o->get<AdsManager>() : nullptr;
}

void GameManager::markMoveStarted() { movestarted = true; }

// Without a ground template no plate is laid.
void GameManager::SetGround() {
  if (groundpart) layGroundPlate(runtime(), *groundpart, startlocationz);
}

bool GameManager::isOpen(const Handle& panel) {
  Object* o = panel.get();
  return o && o->activeSelf();
}

// A missing panel is skipped, which lets cameramode() switch several in a row without checks.
void GameManager::setOpen(const Handle& panel, bool open) {
  if (Object* o = panel.get()) o->setActive(open);
}

// The strings are the lookup keys: renaming a method is harmless while its string stays the same.
void registerGameManagerOperations(Operations& ops) {
  ops.add<GameManager>("CreateBricks", &GameManager::CreateBricks);
  ops.add<GameManager>("SetStartLocation", &GameManager::SetStartLocation);
  ops.add<GameManager>("SelectColor", &GameManager::SelectColor);
  ops.add<GameManager>("paintObject", &GameManager::paintObject);
  ops.add<GameManager>("ShowColors", &GameManager::ShowColors);
  ops.add<GameManager>("removeselectedobject", &GameManager::removeselectedobject);
  ops.add<GameManager>("ShowPanelBricks", &GameManager::ShowPanelBricks);
  ops.add<GameManager>("ClosePanelBricks", &GameManager::ClosePanelBricks);
  ops.add<GameManager>("rotateCameraRight", &GameManager::rotateCameraRight);
  ops.add<GameManager>("rotateCameraLeft", &GameManager::rotateCameraLeft);
  ops.add<GameManager>("cameramode", &GameManager::cameramode);
  ops.add<GameManager>("ShowAraInstantiniateAds", &GameManager::ShowAraInstantiniateAds);
  ops.add<GameManager>("ShowAraRewardedAds", &GameManager::ShowAraRewardedAds);
  ops.add<GameManager>("ShowRateUsPanel", &GameManager::ShowRateUsPanel);
  ops.add<GameManager>("CloseRatePanel", &GameManager::CloseRatePanel);
  ops.add<GameManager>("RateUs", &GameManager::RateUs);
}

}  // namespace tess
