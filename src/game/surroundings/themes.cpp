// The ground and sky themes: named sky colours, named ground materials, palette and random
// colours, and the fixed cycle of nine themes. Colours go through the renderers, so each
// tile and the backdrop recolour their own material copy and shared materials never change.
#include "game/surroundings/themes.h"

#include <utility>

#include "engine/operations.h"
#include "engine/runtime.h"
#include "game/buildscene/undo_history.h"

namespace tess {

namespace {

// The alpha byte of the fixed skies is 1, not 255: saved builds carry it as 1/255.
constexpr Color sky(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1 / 255.f}; }

using Select = void (GameManager::*)();

// aktifsayi -> the two operations of that theme, applied in this order.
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

// An empty handle is passed over, so the colour operations also work with no panel attached.
void closePanel(const Handle& panel) {
  if (Object* o = panel.get()) o->setActive(false);
}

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

void GameManager::setSkyColor(Color c) {
  UndoStep step(object(), UndoHistory::kSky);
  Object* backdrop = panelZemin.get();
  if (Renderer* r = backdrop ? backdrop->get<Renderer>() : nullptr) r->setColor(c);
}

void GameManager::putGroundMaterial(const MaterialPtr& m) {
  // Tested before the step is opened, so a null material changes no tile and opens no undo step.
  if (!m) return;
  UndoStep step(object(), UndoHistory::kGround);
  for (Object* tile : runtime().findAllWithTag("groundprt"))
    if (Renderer* r = tile->get<Renderer>()) r->setSharedMaterial(m);
}

// Unlike putGroundMaterial, this writes only a colour through each renderer and assigns no shared
// material. Tiles are found by tag at each call, so ones added since the last call are covered,
// and a tagged object without a Renderer is skipped.
void GameManager::setGroundColor(Color c) {
  UndoStep step(object(), UndoHistory::kGround);
  for (Object* tile : runtime().findAllWithTag("groundprt"))
    if (Renderer* r = tile->get<Renderer>()) r->setColor(c);
}

// ---- Named skies and grounds ----

// Each named operation is its row of the table above.
#define TESS_NAMED_SKY(Op, Row)           \
  void GameManager::Op() {                \
    setSkyColor(namedSkies()[Row].color); \
    closePanel(PanelColorSky);            \
  }
TESS_NAMED_SKY(SelectBlackSky, 0)
TESS_NAMED_SKY(SelectGraySky, 1)
TESS_NAMED_SKY(SelectBlueSky, 2)
TESS_NAMED_SKY(SelectRedSky, 3)
TESS_NAMED_SKY(SelectYellowSky, 4)
TESS_NAMED_SKY(SelectOrangeSky, 5)
TESS_NAMED_SKY(SelectGreenSky, 6)
TESS_NAMED_SKY(SelectWhiteSky, 7)
#undef TESS_NAMED_SKY

#define TESS_NAMED_GROUND(Op, Row)                          \
  void GameManager::Op() {                                  \
    putGroundMaterial(this->*namedGrounds()[Row].material); \
    closePanel(PanelColorGround);                           \
  }
TESS_NAMED_GROUND(SelectBlackGround, 0)
TESS_NAMED_GROUND(SelectGrayGround, 1)
TESS_NAMED_GROUND(SelectWhiteGround, 2)
TESS_NAMED_GROUND(SelectRedGround, 3)
TESS_NAMED_GROUND(SelectBlueGround, 4)
TESS_NAMED_GROUND(SelectGreenGround, 5)
TESS_NAMED_GROUND(SelectYellowGround, 6)
#undef TESS_NAMED_GROUND

// ---- Palette, random, themes ----

void GameManager::SelectGroundColor(int colorno) {
  // A number outside 0 to kPalette - 1 leaves the earlier pick in place, which is then put on
  // again; if that is null, putGroundMaterial returns at once. The panel closes either way.
  if (colorno >= 0 && colorno < kPalette) SelectedGroundMaterial = Material[std::size_t(colorno)];
  putGroundMaterial(SelectedGroundMaterial);
  closePanel(PanelColorGround);
}

void GameManager::SelectSkyColor(int colorno) {
  // Same fallback to the earlier pick as for the ground. The colour is taken whole, so its alpha
  // comes from the palette material and not from the 1/255 of the named skies.
  if (colorno >= 0 && colorno < kPalette) SelectedSkyMaterial = Material[std::size_t(colorno)];
  // The backdrop keeps its own material and takes only the colour.
  if (SelectedSkyMaterial) setSkyColor(SelectedSkyMaterial->color);
  closePanel(PanelColorSky);
}

void GameManager::SelectRandomGround() {
  // One draw serves every tile, so the ground ends in a single colour, which stays in rndcolor.
  rndcolor = runtime().random().colorHSV();
  setGroundColor(rndcolor);
  closePanel(PanelColorGround);
}

void GameManager::SelectRandomSky() {
  setSkyColor(runtime().random().colorHSV());
  closePanel(PanelColorSky);
}

// The two operations open steps of their own inside the one opened here, so it has to exist before
// the first of them runs. Between them they also close both panels.
void GameManager::SelectRandomTheme() {
  UndoStep step(object(), UndoHistory::kGround | UndoHistory::kSky);  // one step, both
  // aktifsayi indexes the table directly and must lie in 0 to 8.
  const auto [first, second] = kThemes[std::size_t(aktifsayi)];
  (this->*first)();
  (this->*second)();
  // Advanced after use: 0 applies the black theme and leaves 1, while 8 wraps through 9 % 9 to 0.
  aktifsayi = (aktifsayi + 1) % kThemeCount;
}

void registerThemeOperations(Operations& ops) {
  // Name and function come from the same row, so a new row is registered without a new line here.
  for (const NamedSky& s : namedSkies()) ops.add("GameManager", std::string(s.op), s.select);
  for (const NamedGround& g : namedGrounds()) ops.add("GameManager", std::string(g.op), g.select);
  ops.add("GameManager", "SelectGroundColor", &GameManager::SelectGroundColor);
  ops.add("GameManager", "SelectSkyColor", &GameManager::SelectSkyColor);
  ops.add("GameManager", "SelectRandomGround", &GameManager::SelectRandomGround);
  ops.add("GameManager", "SelectRandomSky", &GameManager::SelectRandomSky);
  ops.add("GameManager", "SelectRandomTheme", &GameManager::SelectRandomTheme);
}


}  // namespace tess
