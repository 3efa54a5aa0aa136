// The ground and sky themes: named sky colours, named ground materials, palette and random
// colours, and the fixed cycle of nine themes. Colours go through the renderers, so each
// tile and the backdrop recolour their own material copy and shared materials never change.
#include "game/surroundings/themes.h"

#include <utility>

#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_state.h"
#include "game/buildscene/undo_history.h"

namespace tess {

namespace {

// The alpha byte of the fixed skies is 1, not 255: saved builds carry it as 1/255.
constexpr Color sky(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1 / 255.f}; }

using Select = void (GameManager::*)();

// the place in the cycle -> the two operations of that theme, applied in this order.
constexpr std::pair<Select, Select> kThemes[] = {
    {&GameManager::SelectBlackSky, &GameManager::SelectBlackGround},
    {&GameManager::SelectGraySky, &GameManager::SelectGrayGround},
    {&GameManager::SelectBlueSky, &GameManager::SelectWhiteGround},
    {&GameManager::SelectRedSky, &GameManager::SelectRedGround},
    {&GameManager::SelectYellowSky, &GameManager::SelectBlueGround},
    {&GameManager::SelectYellowSky, &GameManager::SelectGreenGround},
    {&GameManager::SelectOrangeSky, &GameManager::SelectYellowGround},
    {&GameManager::SelectBlueSky, &GameManager::SelectGreenGround},
    {&GameManager::SelectGrayGround, &GameManager::SelectYellowSky},
};
// Taken from the table, so a row added there joins the cycle without another edit.
constexpr int kThemeCount = int(std::size(kThemes));

}  // namespace

// Row order matters: the operations below pick their colour by row number, so a row inserted
// before Blue would make SelectBlueSky paint another colour. The table is built on the first call
// and the same one is returned afterwards.
const std::array<NamedSky, 8>& namedSkies() {
  static const std::array<NamedSky, 8> skies{{
      {"Black", "SelectBlackSky", &GameManager::SelectBlackSky, sky(34, 34, 34)},
      {"Gray", "SelectGraySky", &GameManager::SelectGraySky, sky(71, 71, 71)},
      {"Blue", "SelectBlueSky", &GameManager::SelectBlueSky, sky(152, 215, 250)},
      {"Red", "SelectRedSky", &GameManager::SelectRedSky, sky(255, 163, 163)},
      {"Yellow", "SelectYellowSky", &GameManager::SelectYellowSky, sky(255, 210, 73)},
      {"Orange", "SelectOrangeSky", &GameManager::SelectOrangeSky, sky(255, 151, 83)},
      {"Green", "SelectGreenSky", &GameManager::SelectGreenSky, sky(192, 255, 172)},
      {"White", "SelectWhiteSky", &GameManager::SelectWhiteSky, sky(241, 241, 241)},
  }};
  return skies;
}

// The material column is a pointer to member, not a material: each operation looks it up on its
// own manager when called, so the static table keeps no material alive. Rows are addressed by
// number here too.
const std::array<NamedGround, 7>& namedGrounds() {
  static const std::array<NamedGround, 7> grounds{{
      {"Black", "SelectBlackGround", &GameManager::SelectBlackGround,
       &GameManager::GroundMaterialBlack},
      {"Gray", "SelectGrayGround", &GameManager::SelectGrayGround,
       &GameManager::GroundMaterialGray},
      {"White", "SelectWhiteGround", &GameManager::SelectWhiteGround,
       &GameManager::GroundMaterialWhite},
      {"Red", "SelectRedGround", &GameManager::SelectRedGround, &GameManager::GroundMaterialRed},
      {"Blue", "SelectBlueGround", &GameManager::SelectBlueGround,
       &GameManager::GroundMaterialBlue},
      {"Green", "SelectGreenGround", &GameManager::SelectGreenGround,
       &GameManager::GroundMaterialGreen},
      {"Yellow", "SelectYellowGround", &GameManager::SelectYellowGround,
       &GameManager::GroundMaterialYellow},
  }};
  return grounds;
}

// ---- Writing the colours ----

void Surroundings::setSkyColor(Color c) {
  UndoStep step(gm_.object(), UndoHistory::kSky);
  Object* backdrop = gm_.panelZemin.get();
  if (Renderer* r = backdrop ? backdrop->get<Renderer>() : nullptr) r->setColor(c);
}

void Surroundings::putGroundMaterial(const MaterialPtr& m) {
  if (!m) return;
  UndoStep step(gm_.object(), UndoHistory::kGround);
  for (Object* tile : gm_.runtime().findAllWithTag(tags::kGroundTile))
    if (Renderer* r = tile->get<Renderer>()) r->setSharedMaterial(m);
}

void Surroundings::setGroundColor(Color c) {
  UndoStep step(gm_.object(), UndoHistory::kGround);
  for (Object* tile : gm_.runtime().findAllWithTag(tags::kGroundTile))
    if (Renderer* r = tile->get<Renderer>()) r->setColor(c);
}

// ---- Named skies and grounds, palette, random, themes ----

void Surroundings::namedSky(int row) {
  setSkyColor(namedSkies()[std::size_t(row)].color);
  setPanelOpen(gm_.PanelColorSky, false);
}

void Surroundings::namedGround(int row) {
  putGroundMaterial(gm_.*namedGrounds()[std::size_t(row)].material);
  setPanelOpen(gm_.PanelColorGround, false);
}

void Surroundings::paletteGround(int colorno) {
  if (colorno >= 0 && colorno < GameManager::kPalette)
    groundChoice_ = gm_.Material[std::size_t(colorno)];
  putGroundMaterial(groundChoice_);
  setPanelOpen(gm_.PanelColorGround, false);
}

void Surroundings::paletteSky(int colorno) {
  if (colorno >= 0 && colorno < GameManager::kPalette)
    skyChoice_ = gm_.Material[std::size_t(colorno)];
  // The backdrop keeps its own material and takes only the colour.
  if (skyChoice_) setSkyColor(skyChoice_->color);
  setPanelOpen(gm_.PanelColorSky, false);
}

void Surroundings::randomGround() {
  randomGround_ = gm_.runtime().random().colorHSV();
  setGroundColor(randomGround_);
  setPanelOpen(gm_.PanelColorGround, false);
}

void Surroundings::randomSky() {
  setSkyColor(gm_.runtime().random().colorHSV());
  setPanelOpen(gm_.PanelColorSky, false);
}

void Surroundings::nextTheme() {
  UndoStep step(gm_.object(), UndoHistory::kGround | UndoHistory::kSky);  // one step, both
  const auto [first, second] = kThemes[std::size_t(nextTheme_)];
  (gm_.*first)();
  (gm_.*second)();
  nextTheme_ = (nextTheme_ + 1) % kThemeCount;
}

}  // namespace tess
