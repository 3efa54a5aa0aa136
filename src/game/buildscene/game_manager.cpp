// GameManager's start-up, its hooks, and each operation handed to the room that owns it.
#include "game/buildscene/game_manager.h"

#include "engine/operations.h"
#include "engine/runtime.h"

namespace tess {

namespace {
// The two numbers go to every() in onStart as first delay and period, so the interstitial is asked
// for at 200, then 500, then 800 and so on.
constexpr float kFirstAdvert = 200, kAdvertPeriod = 300;
// Must stay a whole multiple of CameraOrbit::kStep: 90 / 1.5 is 60 steps, and the angle left ends
// on exactly 0. With 100, the angle left would swing between 1 and -0.5 and the camera would never
// come to rest.
constexpr float kQuarterTurn = 90;
}  // namespace

// The rooms' start() calls come first because they look up what the later calls and the queries
// lean on: until orbit_.start() has run, for one, buildCanvas() has no canvas to give.
void GameManager::onStart() {
  // Only frames are affected: a camera turn is counted in fixed steps, so its speed does not
  // follow this number.
  runtime().setTargetFrameRate(300);
  spawner_.start();
  selection_.start();
  orbit_.start();
  flow_.start();
  spawner_.wireCatalogue();
  SelectColor(0);
  flow_.showRatingReward();
  shelf_.rebuildAsked();
  // Goes through the public operation, so the timer and a button that calls it take the same path.
  every(kFirstAdvert, kAdvertPeriod, [this] { ShowAraInstantiniateAds(); });
  flow_.requestRestartAdvert();
}

// One call turns the camera by at most 1.5 degrees, and does nothing once no angle is left.
void GameManager::onFixedUpdate() { orbit_.step(); }
void GameManager::onLateUpdate() { flow_.backKey(); }

// Kinds count from 1, as part[] and button[] do; slot 0 of those arrays is not a kind. The digit
// keys come through here too.
void GameManager::CreateBricks(int myInt) { spawner_.spawn(myInt); }
void GameManager::SetStartLocation() { spawner_.takeStartPoint(); }
// Not in the operation tables below, so it is reached from C++ alone, as is countPanelNotches.
void GameManager::markMoveStarted() { spawner_.markMoveStarted(); }

// Colours count from 0 to kPalette - 1, which is 28, unlike the brick kinds.
void GameManager::SelectColor(int colorno) { selection_.selectColor(colorno); }
void GameManager::paintObject() { selection_.paint(); }
void GameManager::ShowColors() { selection_.toggleColorPanel(); }
void GameManager::removeselectedobject() { selection_.removeSelected(); }

void GameManager::ShowPanelBricks() { flow_.toggleBricks(); }
void GameManager::ClosePanelBricks() { flow_.closeBricks(); }
void GameManager::ShowPauseMenu() { flow_.togglePause(); }
void GameManager::ShowRestartMenu() { flow_.toggleRestart(); }
void GameManager::RestartGame() { flow_.restart(); }
void GameManager::GoToLobby() { flow_.toLobby(); }
void GameManager::ShowExitPanel() { flow_.toggleExit(); }
void GameManager::ExitGame() { flow_.quit(); }
void GameManager::PanelColorsShow() { flow_.showColoursTab(PanelColor); }
void GameManager::PanelGroundShow() { flow_.showColoursTab(PanelColorGround); }
void GameManager::PanelSkyShow() { flow_.showColoursTab(PanelColorSky); }
void GameManager::ShowBrickPanel() { flow_.showTabMarker(panelBrick); }
void GameManager::ShowGroundPanel() { flow_.showTabMarker(panelGround); }
void GameManager::ShowSkyPanel() { flow_.showTabMarker(panelSky); }
// The rate panel is told the state it should have, where the pause, restart and exit panels are
// toggled.
void GameManager::ShowRateUsPanel() { flow_.showRatePanel(true); }
void GameManager::CloseRatePanel() { flow_.showRatePanel(false); }
void GameManager::RateUs() { flow_.rate(); }
void GameManager::ShowAraInstantiniateAds() { flow_.showInterstitial(); }
// Called when the pause panel has been open 2 s: an interstitial, not a rewarded advert.
void GameManager::ShowAraRewardedAds() { flow_.showInterstitial(); }
void GameManager::countPanelNotches(int notches) { flow_.countNotches(notches); }

// The rows of namedSkies() and namedGrounds(), in their order.
void GameManager::SelectBlackSky() { surroundings_.namedSky(0); }
// The number is a row position, so moving a row in the table changes what this method selects.
void GameManager::SelectGraySky() { surroundings_.namedSky(1); }
void GameManager::SelectBlueSky() { surroundings_.namedSky(2); }
void GameManager::SelectRedSky() { surroundings_.namedSky(3); }
void GameManager::SelectYellowSky() { surroundings_.namedSky(4); }
void GameManager::SelectOrangeSky() { surroundings_.namedSky(5); }
void GameManager::SelectGreenSky() { surroundings_.namedSky(6); }
void GameManager::SelectWhiteSky() { surroundings_.namedSky(7); }
// The grounds have their own row order: white is 2 here but 7 among the skies, and blue is 4 here
// but 2 there.
void GameManager::SelectBlackGround() { surroundings_.namedGround(0); }
void GameManager::SelectGrayGround() { surroundings_.namedGround(1); }
void GameManager::SelectWhiteGround() { surroundings_.namedGround(2); }
void GameManager::SelectRedGround() { surroundings_.namedGround(3); }
void GameManager::SelectBlueGround() { surroundings_.namedGround(4); }
void GameManager::SelectGreenGround() { surroundings_.namedGround(5); }
void GameManager::SelectYellowGround() { surroundings_.namedGround(6); }
// A palette colour number, not a row of namedGrounds(): the two numberings are separate.
void GameManager::SelectGroundColor(int colorno) { surroundings_.paletteGround(colorno); }
void GameManager::SelectSkyColor(int colorno) { surroundings_.paletteSky(colorno); }
void GameManager::SelectRandomGround() { surroundings_.randomGround(); }
void GameManager::SelectRandomSky() { surroundings_.randomSky(); }
void GameManager::SelectRandomTheme() { surroundings_.nextTheme(); }

// turn() adds to the angle still left, so presses pile up: two quick ones make 180. A press the
// other way after 20 steps finds 60 left, makes it -30, and the camera goes back the 30 degrees it
// had turned.
void GameManager::rotateCameraRight() { orbit_.turn(kQuarterTurn); }
void GameManager::rotateCameraLeft() { orbit_.turn(-kQuarterTurn); }
// The way back to the build view also resets the rig's rotation, so what CameraDrag turned is not
// carried over.
void GameManager::cameramode() { orbit_.toggleView(); }

void GameManager::ShowSaveMenu() { shelf_.toggleSaveMenu(); }
void GameManager::SaveScene() { shelf_.save(); }
void GameManager::CloseSaveMenu() { shelf_.closeSaveMenu(); }
// Opening and deleting take no argument; the shelf itself holds which build is meant, as
// buildToOpen() and buildToDelete() report.
void GameManager::LoadScene() { shelf_.open(); }
void GameManager::ShowSavedScenes() { shelf_.showList(); }
void GameManager::ShowDeleteUyari() { shelf_.askDelete(); }
void GameManager::CloseDeleteUyari() { shelf_.closeDelete(); }
void GameManager::DeleteScene() { shelf_.deleteAsked(); }

// The strings are the names by which buttons and `call` find an operation, so a changed string
// cuts off whatever still uses the old one, while a method can be renamed freely.
void registerGameManagerOperations(Operations& ops) {
  using G = GameManager;
  // Split from the table below by signature, since one array holds one member pointer type. A new
  // operation without an argument needs a row here as well as its method.
  const std::pair<const char*, void (G::*)()> plain[] = {
      {"SetStartLocation", &G::SetStartLocation},
      {"paintObject", &G::paintObject},
      {"ShowColors", &G::ShowColors},
      {"removeselectedobject", &G::removeselectedobject},
      {"ShowPanelBricks", &G::ShowPanelBricks},
      {"ClosePanelBricks", &G::ClosePanelBricks},
      {"ShowPauseMenu", &G::ShowPauseMenu},
      {"ShowRestartMenu", &G::ShowRestartMenu},
      {"RestartGame", &G::RestartGame},
      {"GoToLobby", &G::GoToLobby},
      {"ShowExitPanel", &G::ShowExitPanel},
      {"ExitGame", &G::ExitGame},
      {"PanelColorsShow", &G::PanelColorsShow},
      {"PanelGroundShow", &G::PanelGroundShow},
      {"PanelSkyShow", &G::PanelSkyShow},
      {"ShowBrickPanel", &G::ShowBrickPanel},
      {"ShowGroundPanel", &G::ShowGroundPanel},
      {"ShowSkyPanel", &G::ShowSkyPanel},
      {"ShowRateUsPanel", &G::ShowRateUsPanel},
      {"CloseRatePanel", &G::CloseRatePanel},
      {"RateUs", &G::RateUs},
      {"ShowAraInstantiniateAds", &G::ShowAraInstantiniateAds},
      {"ShowAraRewardedAds", &G::ShowAraRewardedAds},
      {"SelectRandomGround", &G::SelectRandomGround},
      {"SelectRandomSky", &G::SelectRandomSky},
      {"SelectRandomTheme", &G::SelectRandomTheme},
      {"rotateCameraRight", &G::rotateCameraRight},
      {"rotateCameraLeft", &G::rotateCameraLeft},
      {"cameramode", &G::cameramode},
      {"ShowSaveMenu", &G::ShowSaveMenu},
      {"SaveScene", &G::SaveScene},
      {"CloseSaveMenu", &G::CloseSaveMenu},
      {"LoadScene", &G::LoadScene},
      {"ShowSavedScenes", &G::ShowSavedScenes},
      {"ShowDeleteUyari", &G::ShowDeleteUyari},
      {"CloseDeleteUyari", &G::CloseDeleteUyari},
      {"DeleteScene", &G::DeleteScene},
  };
  const std::pair<const char*, void (G::*)(int)> withNumber[] = {
      {"CreateBricks", &G::CreateBricks},
      {"SelectColor", &G::SelectColor},
      {"SelectGroundColor", &G::SelectGroundColor},
      {"SelectSkyColor", &G::SelectSkyColor},
  };
  for (const auto& [name, op] : plain) ops.add<G>(name, op);
  for (const auto& [name, op] : withNumber) ops.add<G>(name, op);
  // The named skies and grounds carry their operation names in their tables.
  for (const NamedSky& s : namedSkies()) ops.add<G>(std::string(s.op), s.select);
  // Each row brings its name and its method, which is why the named skies and grounds are absent
  // from the tables above.
  for (const NamedGround& g : namedGrounds()) ops.add<G>(std::string(g.op), g.select);
}

}  // namespace tess
