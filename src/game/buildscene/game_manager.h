// GameManager: the build scene's controller. One per scene, on the object tagged
// "managerobject" beside MoveStack and UndoHistory. It holds the editor's references and
// answers every "GameManager.*" operation; the state behind them lives in rooms that each
// own one concern privately (spawning, selection, panels and flow, camera orbit, saved
// builds, surroundings). Rooms reach one another only through these operations and the
// queries below, never through one another's state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/material.h"
#include "engine/object.h"
#include "game/buildscene/brick_spawner.h"
#include "game/buildscene/camera_orbit.h"
#include "game/buildscene/catalogue_size.h"
#include "game/buildscene/panel_flow.h"
#include "game/buildscene/selection.h"
#include "game/saves/build_shelf.h"
#include "game/surroundings/themes.h"

namespace tess {

class Operations;
class AdsManager;

// What the scene builder fills in, as a scene editor would.
struct GameManagerFields {
  static constexpr int kKinds = kBrickKinds;
  static constexpr int kPalette = kPaletteColours;

  std::array<const Object*, kKinds + 1> part{};  // part[1..37]: brick templates
  // part[k] spawns this far from the spawn base point (x, lift, z); the catalogue's rule.
  std::array<Vec3, kKinds + 1> spawnOffset{};
  std::array<Handle, kKinds + 1> button{};  // button[1..37]: catalogue entries
  Handle Button34, ButtonGift;
  const Object* groundpart = nullptr;  // the ground tile template
  Handle panelZemin;                   // sky backdrop
  Handle btnBricks;                    // opens the brick panel
  Handle PanelBricks, PanelColor, PanelColorGround, PanelColorSky, panelBannerBg;
  Handle PanelPause, PanelRestart, PanelExit;
  Handle panelBrick, panelGround, panelSky;
  Handle imgTakeShot, btnBack, btnCameraView;
  Handle PanelRateUs;
  // Saved builds (saves/).
  Handle PanelSaveMenu;      // the save panel
  Handle buttonSave;         // its save button; pressable once per opening
  Handle scrollViewContent;  // the list's content panel; entries are its children
  Handle PanelDelete;        // the delete confirmation
  std::array<MaterialPtr, kPalette> Material{};  // Material0..Material28
  // The ground and sky themes' named ground materials (surroundings/themes.cpp).
  MaterialPtr GroundMaterialBlack, GroundMaterialGray, GroundMaterialWhite, GroundMaterialRed,
      GroundMaterialBlue, GroundMaterialGreen, GroundMaterialYellow;
};

class GameManager : public EditorComponent<GameManager, GameManagerFields> {
 public:
  static constexpr std::string_view kTypeName = "GameManager";

  void onStart() override;
  void onFixedUpdate() override;  // the camera orbit's steps
  void onLateUpdate() override;   // the back key

  // ---- Catalogue and spawning (BrickSpawner) ----
  void CreateBricks(int myInt);
  void SetStartLocation();
  void markMoveStarted();  // the selected brick was moved: the next spawn keeps it

  // ---- Selection and painting (Selection) ----
  void SelectColor(int colorno);
  void paintObject();
  void ShowColors();
  void removeselectedobject();

  // ---- Panels, rating, adverts and the ways out (PanelFlow) ----
  void ShowPanelBricks();
  void ClosePanelBricks();
  void ShowPauseMenu();
  void ShowRestartMenu();
  void RestartGame();
  void GoToLobby();
  void ShowExitPanel();
  void ExitGame();
  void PanelColorsShow();
  void PanelGroundShow();
  void PanelSkyShow();
  void ShowBrickPanel();
  void ShowGroundPanel();
  void ShowSkyPanel();
  void ShowRateUsPanel();
  void CloseRatePanel();
  void RateUs();
  void ShowAraInstantiniateAds();
  void ShowAraRewardedAds();
  void countPanelNotches(int notches);  // the brick list scrolled up (+) or down (-)

  // ---- Ground and sky themes (Surroundings) ----
  void SelectBlackSky();
  void SelectGraySky();
  void SelectBlueSky();
  void SelectRedSky();
  void SelectYellowSky();
  void SelectOrangeSky();
  void SelectGreenSky();
  void SelectWhiteSky();
  void SelectBlackGround();
  void SelectGrayGround();
  void SelectWhiteGround();
  void SelectRedGround();
  void SelectBlueGround();
  void SelectGreenGround();
  void SelectYellowGround();
  void SelectGroundColor(int colorno);
  void SelectSkyColor(int colorno);
  void SelectRandomGround();
  void SelectRandomSky();
  void SelectRandomTheme();

  // ---- Camera orbit (CameraOrbit) ----
  void rotateCameraRight();
  void rotateCameraLeft();
  void cameramode();

  // ---- Saved builds (BuildShelf) ----
  void ShowSaveMenu();
  void SaveScene();
  void CloseSaveMenu();
  void LoadScene();
  void ShowSavedScenes();
  void ShowDeleteUyari();
  void CloseDeleteUyari();
  void DeleteScene();

  // ---- Queries ----
  bool moveStarted() const { return spawner_.moveStarted(); }
  std::int16_t quadrant() const { return spawner_.quadrant(); }  // 1..4, of the last spawn point
  Vec3 spawnBase() const { return spawner_.base(); }
  const Object* lastChosenTemplate() const { return spawner_.lastChosenTemplate(); }
  // What a spawn remembers, for the undo history to take and put back.
  BrickSpawner::Memory spawnMemory() const { return spawner_.memory(); }
  void restoreSpawnMemory(const BrickSpawner::Memory& m) { spawner_.restore(m); }
  const MaterialPtr& selectedMaterial() const { return selection_.material(); }
  int panelNotches() const { return flow_.panelNotches(); }
  AdsManager* ads() const { return flow_.ads(); }  // the AdsManager found at start, or null
  Object* orbitCamera() const { return orbit_.camera(); }
  Object* orbitTarget() const { return orbit_.target(); }
  Object* cameraRig() const { return orbit_.rig(); }
  Object* buildCanvas() const { return orbit_.canvas(); }
  float orbitLeft() const { return orbit_.angleLeft(); }  // degrees the orbit still turns
  const std::string& buildToOpen() const { return shelf_.buildToOpen(); }
  const std::string& buildToDelete() const { return shelf_.buildToDelete(); }

 private:
  BrickSpawner spawner_{*this};
  Selection selection_{*this};
  PanelFlow flow_{*this};
  CameraOrbit orbit_{*this};
  BuildShelf shelf_{*this};
  Surroundings surroundings_{*this};
};

// Every "GameManager.*" operation, as buttons and `call` reach them.
void registerGameManagerOperations(Operations& ops);

}  // namespace tess
