#include "game/buildscene/game_manager.h"

#include "engine/operations.h"
#include "engine/runtime.h"
#include "game/engagement/ads_manager.h"

namespace tess {

std::unique_ptr<Component> GameManager::clone() const {
  auto g = std::make_unique<GameManager>();
  g->part = part;
  g->button = button;
  g->Button34 = Button34;
  g->ButtonGift = ButtonGift;
  g->groundpart = groundpart;
  g->panelZemin = panelZemin;
  g->btnBricks = btnBricks;
  g->PanelBricks = PanelBricks;
  g->PanelColor = PanelColor;
  g->PanelColorGround = PanelColorGround;
  g->PanelColorSky = PanelColorSky;
  g->panelBannerBg = panelBannerBg;
  g->PanelPause = PanelPause;
  g->PanelRestart = PanelRestart;
  g->PanelExit = PanelExit;
  g->panelBrick = panelBrick;
  g->panelGround = panelGround;
  g->panelSky = panelSky;
  g->imgTakeShot = imgTakeShot;
  g->btnBack = btnBack;
  g->btnCameraView = btnCameraView;
  g->Material = Material;
  static_cast<SavedBuildFields&>(*g) = *this;
  return g;
}

AdsManager* GameManager::ads() const {
  Object* o = adsmanager.get();
  return o ? o->get<AdsManager>() : nullptr;
}

bool GameManager::isOpen(const Handle& panel) {
  Object* o = panel.get();
  return o && o->activeSelf();
}

void GameManager::setOpen(const Handle& panel, bool open) {
  if (Object* o = panel.get()) o->setActive(open);
}

TESS_OPERATIONS(GameManager) {
  ops.add("GameManager", "CreateBricks", &GameManager::CreateBricks);
  ops.add("GameManager", "SetStartLocation", &GameManager::SetStartLocation);
  ops.add("GameManager", "SelectColor", &GameManager::SelectColor);
  ops.add("GameManager", "paintObject", &GameManager::paintObject);
  ops.add("GameManager", "ShowColors", &GameManager::ShowColors);
  ops.add("GameManager", "removeselectedobject", &GameManager::removeselectedobject);
  ops.add("GameManager", "ShowPanelBricks", &GameManager::ShowPanelBricks);
  ops.add("GameManager", "ClosePanelBricks", &GameManager::ClosePanelBricks);
  ops.add("GameManager", "rotateCameraRight", &GameManager::rotateCameraRight);
  ops.add("GameManager", "rotateCameraLeft", &GameManager::rotateCameraLeft);
  ops.add("GameManager", "cameramode", &GameManager::cameramode);
  ops.add("GameManager", "ShowAraInstantiniateAds", &GameManager::ShowAraInstantiniateAds);
  ops.add("GameManager", "ShowAraRewardedAds", &GameManager::ShowAraRewardedAds);
}

}  // namespace tess
