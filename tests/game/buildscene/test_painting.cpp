// The palette in use, painting the selection, the colour panel with its advert counter,
// and deleting the selection.
#include <string>

#include "build_fixture.h"
#include "engine/material.h"
#include "engine/ui.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/ads_manager.h"

namespace tess {
namespace {

// Chooses colours, toggles panels and deletes bricks through the game manager, then reads the
// result from materials, image tints and active flags. What SelectColor does depends on the
// catalogue: closed, it paints the selection and closes the colour panel; open, it only tints the
// catalogue. Tests therefore set up the panels before choosing a colour. Comparing material
// pointers shows whether a brick shares a palette entry or has a material of its own.
class Painting : public BuildScene {
 protected:
  AdsManager& ads() { return *rt.findComponent<AdsManager>(); }
  Object& colourPanel() { return *gm().PanelColor.get(); }
  Object& brickPanel() { return *gm().PanelBricks.get(); }
  // The index is not checked here, and a negative one would wrap to a huge value in the cast, so
  // pass only numbers inside the palette.
  const MaterialPtr& palette(int n) const { return content->palette[std::size_t(n)]; }
  Color imageColour(const Handle& h) { return h->get<Image>()->color; }
  // A spawned brick whose colour sits on its first child.
  Object* spawnWithInsert() {
    // A fatal assertion cannot be used in a function that returns a value, so a failed spawn comes
    // back as null and callers must assert on the result.
    Object* brick = spawn(kindNamed(" out"));
    EXPECT_NE(brick, nullptr);
    EXPECT_FALSE(brick && brick->children().empty());
    return brick;
  }
};

TEST_F(Painting, ColourWithTheCatalogueClosedPaintsBrickAndChildrenAndTintsTheCatalogue) {
  Object* brick = spawnWithInsert();
  ASSERT_TRUE(brick);
  colourPanel().setActive(true);
  // These two catalogue buttons keep their own colours while 1 to 35 take the tint, so their
  // colours are saved before the choice.
  const Color button36 = imageColour(gm().button[36]);
  const Color button37 = imageColour(gm().button[37]);

  gm().SelectColor(3);

  EXPECT_EQ(gm().selectedMaterial(), palette(3));
  EXPECT_EQ(brick->get<Renderer>()->sharedMaterial(), palette(3));
  for (Object* child : brick->children())
    EXPECT_EQ(child->get<Renderer>()->sharedMaterial(), palette(3)) << child->name();
  EXPECT_EQ(imageColour(gm().btnBricks), palette(3)->color);
  for (int n = 1; n <= 35; ++n)
    EXPECT_EQ(imageColour(gm().button[std::size_t(n)]), palette(3)->color) << n;
  EXPECT_EQ(imageColour(gm().button[36]), button36);
  EXPECT_EQ(imageColour(gm().button[37]), button37);
  EXPECT_FALSE(colourPanel().activeSelf());
}

TEST_F(Painting, ColourWithTheCatalogueOpenIsOnlyPreviewed) {
  Object* brick = spawnWithInsert();
  ASSERT_TRUE(brick);
  gm().ShowPanelBricks();
  colourPanel().setActive(true);
  // Taken after the catalogue opens, so that the comparison covers the colour choice alone.
  const MaterialPtr before = brick->get<Renderer>()->sharedMaterial();

  gm().SelectColor(3);

  EXPECT_EQ(brick->get<Renderer>()->sharedMaterial(), before);
  EXPECT_EQ(imageColour(gm().button[1]), palette(3)->color);
  EXPECT_TRUE(colourPanel().activeSelf());
}

TEST_F(Painting, NumbersOutsideThePaletteRepaintWithTheColourInUse) {
  for (int bad : {29, -1}) {
    Object* brick = spawn(8);
    ASSERT_TRUE(brick);
    gm().SelectColor(5);
    // Puts another material on the brick behind the manager's back. Without this it would already
    // wear colour 5, and a bad number that did nothing would pass.
    brick->get<Renderer>()->setSharedMaterial(palette(7));
    // The valid choice above was made with the catalogue closed, so the panel has to be open again
    // for its closing to be seen.
    colourPanel().setActive(true);

    gm().SelectColor(bad);

    EXPECT_EQ(gm().selectedMaterial(), palette(5)) << bad;
    EXPECT_EQ(brick->get<Renderer>()->sharedMaterial(), palette(5)) << bad;
    EXPECT_EQ(imageColour(gm().btnBricks), palette(5)->color) << bad;
    EXPECT_FALSE(colourPanel().activeSelf()) << bad;
  }
}

TEST_F(Painting, AFigureTakesOnlyTheColourAndKeepsItsOwnMaterial) {
  Object* figure = spawn(kindNamed("Char"));
  ASSERT_TRUE(figure);
  Renderer& r = *figure->get<Renderer>();
  const MaterialPtr templateMaterial = content->figure;
  // A copy of the value, so that a later change to the shared palette entry itself would show.
  const Color paletteColour = palette(3)->color;

  gm().SelectColor(3);

  EXPECT_NE(r.sharedMaterial(), palette(3));
  EXPECT_EQ(r.color(), paletteColour);
  EXPECT_EQ(palette(3)->color, paletteColour);
  EXPECT_NE(templateMaterial->color, paletteColour);  // the template's material is untouched
}

TEST_F(Painting, NothingSelectedOnlyClosesTheColourPanel) {
  colourPanel().setActive(true);
  gm().paintObject();
  EXPECT_FALSE(colourPanel().activeSelf());
  EXPECT_EQ(selected(), nullptr);
}

TEST_F(Painting, EverySixthColourButtonPressRequestsAnInterstitial) {
  for (int press = 1; press <= 12; ++press) {
    // Brings the banner back before each press, so a hidden banner can only come from the press
    // being checked.
    ads().ShowBannerAd();
    gm().ShowColors();
    const bool advert = press % 6 == 0;
    // Integer division counts the adverts so far: presses 1 to 5 give 0, 6 to 11 give 1 and 12
    // gives 2. The panel toggles independently of this, so the sixth press closes it.
    EXPECT_EQ(ads().interstitialRequests, press / 6) << press;
    EXPECT_EQ(ads().bannerObject->activeSelf(), !advert) << press;
    EXPECT_EQ(colourPanel().activeSelf(), press % 2 == 1) << press;
  }
}

TEST_F(Painting, ColourButtonOverTheOpenCatalogueClosesItButLeavesTheBanner) {
  gm().ShowPanelBricks();
  gm().ShowColors();
  EXPECT_FALSE(brickPanel().activeSelf());
  EXPECT_TRUE(colourPanel().activeSelf());
  EXPECT_TRUE(ads().bannerObject->activeSelf());
  EXPECT_TRUE(gm().panelBannerBg->activeSelf());
}

TEST_F(Painting, DeleteRemovesTheSelectionAndSelectsNothingElse) {
  Object* first = spawn(5);
  gm().markMoveStarted();
  spawn(8);
  gm().removeselectedobject();
  frames(1);
  EXPECT_EQ(bricks(), std::vector<Object*>{first});
  EXPECT_EQ(selected(), nullptr);
  // With nothing selected a second delete must leave the remaining brick alone.
  gm().removeselectedobject();
  frames(1);
  EXPECT_EQ(bricks(), std::vector<Object*>{first});
}

}  // namespace
}  // namespace tess
