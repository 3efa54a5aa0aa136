// The ground and sky themes on the real build scene: exact sky bytes, named ground
// materials, palette and random colours, the nine-step theme cycle, and colours written
// through the renderers so that shared materials never change.
#include <cstdio>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "content/palette.h"
#include "engine/material.h"
#include "game/buildscene/game_manager.h"

namespace tess {
namespace {

// The tests choose a theme in three ways: by calling the manager directly, by a "call
// GameManager." command, and by pressing panel buttons. The two command routes answer with text,
// which is compared whole with this one. After a choice the tests read the renderers of the
// backdrop and the tiles, for the colour and for whether the material is shared or the renderer's
// own.
const std::string kOk = "{\"ok\":true}";

// The order of the rows below counts: the theme cycle refers to them by index, and the swatch test
// pairs them with button names by position, so a new row needs a name in that test too.
struct SkyBytes {
  const char* op;
  int r, g, b;
};
// The fixed skies; every one has the alpha byte 1.
const SkyBytes kSkies[] = {
    {"SelectBlackSky", 34, 34, 34},    {"SelectGraySky", 71, 71, 71},
    {"SelectBlueSky", 152, 215, 250},  {"SelectRedSky", 255, 163, 163},
    {"SelectYellowSky", 255, 210, 73}, {"SelectOrangeSky", 255, 151, 83},
    {"SelectGreenSky", 192, 255, 172}, {"SelectWhiteSky", 241, 241, 241},
};
// The last argument is a byte like the others, so 1 means 1/255 and not opaque.
Color skyOf(const SkyBytes& s) { return Color::bytes(s.r, s.g, s.b, 1); }

// material is the full key into groundMaterials; the swatch test cuts the common prefix off it to
// get the button's label.
struct GroundOp {
  const char* op;
  const char* material;
};
const GroundOp kGrounds[] = {
    {"SelectBlackGround", "GroundMaterialBlack"},   {"SelectGrayGround", "GroundMaterialGray"},
    {"SelectWhiteGround", "GroundMaterialWhite"},   {"SelectRedGround", "GroundMaterialRed"},
    {"SelectBlueGround", "GroundMaterialBlue"},     {"SelectGreenGround", "GroundMaterialGreen"},
    {"SelectYellowGround", "GroundMaterialYellow"},
};

class Themes : public BuildScene {
 protected:
  Renderer& sky() { return *gm().panelZemin->get<Renderer>(); }
  // Looks the tiles up afresh at each call, so no renderer pointers are kept between choices.
  std::vector<Renderer*> tiles() {
    std::vector<Renderer*> out;
    for (Object* t : rt.findAllWithTag("groundprt")) out.push_back(t->get<Renderer>());
    return out;
  }
  const MaterialPtr& ground(const std::string& name) { return content->groundMaterials.at(name); }
  // Has no range check of its own: numbers outside the palette go to the manager's methods, not
  // here.
  const MaterialPtr& palette(int n) { return content->palette[std::size_t(n)]; }
  // The count comes first because the loop would pass over an empty list without a failure. A
  // failed ASSERT leaves this helper, not the test that called it.
  void expectGroundShares(const MaterialPtr& m, const std::string& when) {
    auto all = tiles();
    ASSERT_EQ(all.size(), 80u);
    for (Renderer* r : all) {
      ASSERT_EQ(r->sharedMaterial(), m) << when;
      ASSERT_FALSE(r->ownsMaterial()) << when;
    }
  }
  // Equal colours on separate materials: each tile must own its copy, which is how a recolouring
  // spares the shared material.
  void expectGroundColour(Color c, const std::string& when) {
    for (Renderer* r : tiles()) {
      ASSERT_EQ(r->color(), c) << when;
      ASSERT_TRUE(r->ownsMaterial()) << when;
    }
  }
  void call(const std::string& op) { ASSERT_EQ(run("call GameManager." + op), kOk) << op; }
  // Both panels start open so that a test can tell the one a choice closes from the one it must
  // leave alone.
  void openBothPanels() {
    gm().PanelColorGround->setActive(true);
    gm().PanelColorSky->setActive(true);
  }
  // What the saved build writes: 7 significant digits.
  static std::string stored(float v) {
    // %G drops trailing zeros and counts digits from the first non-zero one; sign, point, seven
    // digits and an exponent fit well within 32 bytes.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", double(v));
    return buf;
  }
};

TEST_F(Themes, FixedSkiesHaveTheirExactBytesOnTheBackdropsOwnMaterialAndCloseTheSkyPanel) {
  // Taken before the first choice and held by value, because the renderer then moves to a material
  // of its own. That one must keep this name, and this one must keep its colour to the end.
  const MaterialPtr backdrop = sky().sharedMaterial();
  const Color backdropColour = backdrop->color;
  for (const SkyBytes& s : kSkies) {
    openBothPanels();
    call(s.op);
    EXPECT_EQ(sky().color(), skyOf(s)) << s.op;
    EXPECT_TRUE(sky().ownsMaterial()) << s.op;
    EXPECT_EQ(sky().materialName(), backdrop->name) << s.op;
    EXPECT_FALSE(gm().PanelColorSky->activeSelf()) << s.op;
    EXPECT_TRUE(gm().PanelColorGround->activeSelf()) << s.op;
  }
  EXPECT_EQ(backdrop->color, backdropColour);
  // As a saved build writes it.
  call("SelectBlackSky");
  // 34/255 is 0.13333... and gives 0.1333333; 1/255 is 0.00392156... and rounds to 0.003921569,
  // whose leading zeros do not count as digits.
  const Color c = sky().color();
  EXPECT_EQ(stored(c.r) + " " + stored(c.g) + " " + stored(c.b) + " " + stored(c.a),
            "0.1333333 0.1333333 0.1333333 0.003921569");
}

TEST_F(Themes, NamedGroundsPutTheirSharedMaterialOnEveryTileAndCloseTheGroundPanel) {
  for (const GroundOp& g : kGrounds) {
    openBothPanels();
    call(g.op);
    expectGroundShares(ground(g.material), g.op);
    EXPECT_FALSE(gm().PanelColorGround->activeSelf()) << g.op;
    EXPECT_TRUE(gm().PanelColorSky->activeSelf()) << g.op;
  }
}

TEST_F(Themes, PaletteGroundKeepsTheLastChoiceForNumbersOutsideThePalette) {
  const MaterialPtr start = tiles().front()->sharedMaterial();
  // 29 and -1 lie just outside 0 to 28. With no earlier choice to fall back on, the tiles stay as
  // they were, yet the panel still closes.
  for (int bad : {29, -1}) {
    gm().PanelColorGround->setActive(true);
    gm().SelectGroundColor(bad);
    expectGroundShares(start, "before any choice");
    EXPECT_FALSE(gm().PanelColorGround->activeSelf());
  }
  gm().SelectGroundColor(5);
  expectGroundShares(palette(5), "5");
  gm().SelectRedGround();
  // What is remembered is the last palette number, not what the tiles show: red came in between,
  // and 5 still returns.
  gm().SelectGroundColor(-1);
  expectGroundShares(palette(5), "-1 after 5");
}

TEST_F(Themes, PaletteSkyTakesOnlyTheColour) {
  const Color start = sky().color();
  gm().PanelColorSky->setActive(true);
  gm().SelectSkyColor(40);  // nothing chosen yet
  EXPECT_EQ(sky().color(), start);
  EXPECT_FALSE(gm().PanelColorSky->activeSelf());
  gm().SelectSkyColor(3);
  EXPECT_EQ(sky().color(), palette(3)->color);
  // The colour matches but the material does not: the backdrop keeps its own, under its old name,
  // and copies just the colour.
  EXPECT_NE(sky().sharedMaterial(), palette(3));
  EXPECT_EQ(sky().materialName(), content->sky->name);
  gm().SelectBlackSky();
  // As with the ground, the fixed sky in between does not replace the remembered palette number 3.
  gm().SelectSkyColor(-1);
  EXPECT_EQ(sky().color(), palette(3)->color);
}

TEST_F(Themes, RandomColoursAreOpaqueRecolourTheTilesOwnMaterialsAndCloseThePanels) {
  std::vector<Color> skies;
  for (int i = 0; i < 20; ++i) {
    openBothPanels();
    gm().SelectRandomSky();
    // Unlike the fixed skies with their alpha byte of 1, a random one has full alpha.
    EXPECT_EQ(sky().color().a, 1.f);
    EXPECT_FALSE(gm().PanelColorSky->activeSelf());
    EXPECT_TRUE(gm().PanelColorGround->activeSelf());
    skies.push_back(sky().color());
  }
  // Compares the first of twenty draws with the last, which shows that the draws vary, not that
  // neighbours differ.
  EXPECT_NE(skies.front(), skies.back());

  // Starts from a named material so that the name check below can show what the tiles' own copies
  // were made from.
  gm().SelectGreenGround();
  gm().PanelColorGround->setActive(true);
  gm().SelectRandomGround();
  // One tile's colour serves as the reference for all: a single draw must colour the whole ground.
  const Color first = tiles().front()->color();
  EXPECT_EQ(first.a, 1.f);
  expectGroundColour(first, "random");
  for (Renderer* r : tiles()) EXPECT_EQ(r->materialName(), "GroundMaterialGreen");
  EXPECT_NE(first, ground("GroundMaterialGreen")->color);
  EXPECT_FALSE(gm().PanelColorGround->activeSelf());
  // This time the tiles already own their materials, and the new draw must still show.
  gm().SelectRandomGround();
  EXPECT_NE(tiles().front()->color(), first);
  // A named material afterwards shows its own colour again.
  gm().SelectBlueGround();
  expectGroundShares(ground("GroundMaterialBlue"), "named after random");
  EXPECT_EQ(tiles().back()->color(), ground("GroundMaterialBlue")->color);
}

TEST_F(Themes, TheThemeButtonStepsThroughNineThemesAndBackToTheFirst) {
  struct Row {
    int sky;  // index into kSkies
    const char* ground;
  };
  // Row n is the expected state after press n + 1: press 8 gives the blue sky (index 2) over green
  // ground. The tenth row repeats the first to prove the wrap after nine.
  const Row rows[] = {{0, "GroundMaterialBlack"},  {1, "GroundMaterialGray"},
                      {2, "GroundMaterialWhite"},  {3, "GroundMaterialRed"},
                      {4, "GroundMaterialBlue"},   {4, "GroundMaterialGreen"},
                      {5, "GroundMaterialYellow"}, {2, "GroundMaterialGreen"},
                      {4, "GroundMaterialGray"},   {0, "GroundMaterialBlack"}};
  for (std::size_t press = 0; press < std::size(rows); ++press) {
    // The player's way: the theme button of the ground or the sky panel.
    const bool viaSky = press % 2 == 1;
    // Even indexes go through the ground panel and odd ones through the sky panel, so the rows
    // match only if both buttons advance one common cycle. The tab is pressed anew each time
    // because a theme closes both panels.
    ASSERT_EQ(run(viaSky ? "press ButtonTabSky" : "press ButtonTabGround"), kOk);
    ASSERT_EQ(run(viaSky ? "press ButtonSkyTheme" : "press ButtonGroundTheme"), kOk);
    const Row& r = rows[press];
    const std::string when = "press " + std::to_string(press + 1);
    EXPECT_EQ(sky().color(), skyOf(kSkies[r.sky])) << when;
    expectGroundShares(ground(r.ground), when);
    EXPECT_FALSE(gm().PanelColorGround->activeSelf()) << when;
    EXPECT_FALSE(gm().PanelColorSky->activeSelf()) << when;
  }
}

TEST_F(Themes, NoChoiceChangesASharedMaterial) {
  std::vector<Color> before;
  // Copies the colours by value in a fixed order, so that the lists from before and after can be
  // compared element by element.
  auto shared = [&] {
    std::vector<Color> out;
    for (const MaterialPtr& m : content->palette) out.push_back(m->color);
    for (const auto& [name, m] : content->groundMaterials) out.push_back(m->color);
    out.push_back(content->groundDefault->color);
    out.push_back(content->sky->color);
    return out;
  };
  before = shared();
  // Nine steps take the cycle round once.
  for (int i = 0; i < 9; ++i) gm().SelectRandomTheme();
  for (const SkyBytes& s : kSkies) call(s.op);
  for (int n : {0, 7, 28}) {
    gm().SelectGroundColor(n);
    gm().SelectRandomGround();  // recolours the tiles while they share palette n
    gm().SelectSkyColor(n);
    gm().SelectRandomSky();
  }
  gm().SelectBlackGround();
  gm().SelectRandomGround();
  EXPECT_EQ(shared(), before);
}

TEST_F(Themes, EveryNamedSwatchOfThePanelsGivesItsColour) {
  // In the order of kSkies, since the loop uses one index for both.
  const char* skyNames[] = {"Black", "Gray", "Blue", "Red", "Yellow", "Orange", "Green", "White"};
  for (std::size_t i = 0; i < std::size(kSkies); ++i) {
    ASSERT_EQ(run("press ButtonTabSky"), kOk);
    ASSERT_EQ(run(std::string("press ButtonSky") + skyNames[i]), kOk);
    EXPECT_EQ(sky().color(), skyOf(kSkies[i])) << skyNames[i];
  }
  for (const GroundOp& g : kGrounds) {
    // "GroundMaterialRed" becomes "Red", and the button pressed is "ButtonGroundRed".
    const std::string label = std::string(g.material).substr(std::string("GroundMaterial").size());
    ASSERT_EQ(run("press ButtonTabGround"), kOk);
    ASSERT_EQ(run("press ButtonGround" + label), kOk);
    expectGroundShares(ground(g.material), label);
  }
  ASSERT_EQ(run("press ButtonTabGround"), kOk);
  // The number in a swatch's name is the palette index itself, with no offset.
  ASSERT_EQ(run("press ButtonGroundColor12"), kOk);
  expectGroundShares(palette(12), "palette 12");
  ASSERT_EQ(run("press ButtonTabSky"), kOk);
  ASSERT_EQ(run("press ButtonSkyColor28"), kOk);
  EXPECT_EQ(sky().color(), palette(28)->color);
}

}  // namespace
}  // namespace tess
