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
  std::array<MaterialPtr, kPalette> Material{};  // Material0..Material28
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

  // ---- Bookkeeping other components report ----
  void markMoveStarted();               // the selected brick was moved
  void countPanelNotches(int notches);  // the brick list scrolled up (+) or down (-)

  // ---- Camera orbit ----
  void rotateCameraRight();
  void rotateCameraLeft();
  void cameramode();
  void onFixedUpdate() override;

  // ---- Adverts ----
  void ShowAraInstantiniateAds();
  void ShowAraRewardedAds();

  // The AdsManager on `adsmanager`, or null.
  AdsManager* ads() const;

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
  void spawnSelected();
  Object& requireTarget() const;

  // The brick the last spawn made: a later spawn replaces it only while it is still the
  // selected, unmoved one; any other selection (tapped, copied, rebuilt) is kept.
  Handle lastSpawned;
};

// Its public operations, as buttons and `call` reach them.
void registerGameManagerOperations(Operations& ops);

}  // namespace tess
