// GameManager: the controller of the build scene. One per scene, on the object tagged
// "managerobject" beside MoveStack. Its operations are split by concern over several
// source files: start-up and catalogue, selection and painting, panels, camera orbit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/material.h"
#include "engine/object.h"
#include "game/buildscene/catalogue_size.h"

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

  // ---- State ----
  float startlocationx = 0, startlocationy = 0, startlocationz = 0;
  std::int16_t rotationno = 1;
  const Object* createblock = nullptr;
  float stepextraX = 0, stepextraY = 0, stepextraZ = 0;
  Handle selectedobject;
  // Read by anyone; written only by GameManager: others call markMoveStarted() and
  // countPanelNotches().
  bool movestarted = false;
  int moveleftpanelcount = 0;  // notches the brick list is scrolled up
  Handle mainCamera;           // the object tagged "MainCamera"
  Handle targetObject, camerasetup, cnvs, adsmanager;
  MaterialPtr SelectedMaterial;
  int adscount = 0;
  float targetAngle = 0;
  static constexpr float rotationAmount = 1.5f;

  // ---- Start-up and catalogue ----
  void onStart() override;
  void CreateBricks(int myInt);
  void SetStartLocation();

  // ---- Selection and painting ----
  void SelectColor(int colorno);
  void paintObject();
  void ShowColors();
  void removeselectedobject();

  // ---- Panels (the ones the building loop uses) ----
  void ShowPanelBricks();
  void ClosePanelBricks();
  // ---- Pause, restart, main menu, exit, colour and tab panels, back key (panels.cpp) ----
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
  void onLateUpdate() override;  // the back key

  // ---- Ground and sky themes (surroundings/themes.cpp) ----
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

  // ---- Bookkeeping other components report ----
  void markMoveStarted();               // the selected brick was moved
  void countPanelNotches(int notches);  // the brick list scrolled up (+) or down (-)

  // ---- Camera orbit ----
  void rotateCameraRight();
  void rotateCameraLeft();
  void cameramode();
  void onFixedUpdate() override;

  // ---- Rating (rating.cpp) ----
  void ShowRateUsPanel();
  void CloseRatePanel();
  void RateUs();

  // ---- Adverts ----
  void ShowAraInstantiniateAds();
  void ShowAraRewardedAds();

  // The AdsManager on `adsmanager`, or null.
  AdsManager* ads() const;

  // ---- Saved builds (saves/; editor references in GameManagerFields) ----
  void ShowSaveMenu();
  void SaveScene();
  void CloseSaveMenu();
  void LoadScene();
  void ShowSavedScenes();
  void ShowDeleteUyari();
  void CloseDeleteUyari();
  void DeleteScene();
  int lastBuildNo = 0;
  std::string sceneName, savedScenes, loadSceneName, deleteSceneName;

 private:
  bool noselectedobject() const;
  void clear();
  bool getselectedobject();
  void rotateobject();
  void SetGround();  // lays the plate (surroundings/)
  void Rotate();

  // A panel is open while its object is active; a missing panel counts as closed.
  static bool isOpen(const Handle& panel);
  static void setOpen(const Handle& panel, bool open);
  void wireCatalogue();
  void showRatingReward();
  void rebuildRequestedBuild();
  void requestRestartAdvert();
  void LoadBricks();  // saves/load_operations.cpp
  void spawnSelected();
  Object& requireTarget() const;

  // ---- Run-time state of the ground and sky themes (surroundings/themes.cpp) ----
  MaterialPtr SelectedGroundMaterial, SelectedSkyMaterial;  // last palette choices
  Color rndcolor;                                           // last random ground colour
  int aktifsayi = 0;                                        // next theme, 0..8
  void setSkyColor(Color c);
  void putGroundMaterial(const MaterialPtr& m);
  void setGroundColor(Color c);

  // The brick the last spawn made: a later spawn replaces it only while it is still the
  // selected, unmoved one; any other selection (tapped, copied, rebuilt) is kept.
  Handle lastSpawned;
  friend class UndoHistory;  // an undone step puts lastSpawned back
};

// Its public operations, as buttons and `call` reach them.
void registerGameManagerOperations(Operations& ops);

}  // namespace tess
