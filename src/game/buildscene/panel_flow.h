// PanelFlow: the build scene's panels and the ways out of it (pause, restart, main menu,
// exit), the brick panel with its banner, the colour and tab panels, the rating panel, the
// adverts the scene asks for, and the back key.
#pragma once

#include "engine/object.h"

namespace tess {

class AdsManager;
class GameManager;

class PanelFlow {
 public:
  explicit PanelFlow(GameManager& gm) : gm_(gm) {}

  void start();                 // finds the advert manager
  void showRatingReward();      // the rating's reward button or the gift that asks for it
  void requestRestartAdvert();  // an advert after a restart
  void backKey();               // after every frame's updates

  void toggleBricks();
  void closeBricks();
  void togglePause();
  void toggleRestart();
  void restart();
  void toLobby();
  void toggleExit();
  void quit();
  void showColoursTab(const Handle& shown);
  void showTabMarker(const Handle& shown);
  void showRatePanel(bool open);
  void rate();
  void showInterstitial();
  void countNotches(int notches) { notches_ += notches; }

  int panelNotches() const { return notches_; }
  AdsManager* ads() const;

 private:
  GameManager& gm_;
  Handle adverts_;   // the object tagged "AdsManager"
  int notches_ = 0;  // notches the brick list is scrolled up
};

}  // namespace tess
