// The build scene's start: the ground plate, the start state, the catalogue wiring, the
// rating reward, the restart advert and the advert timer.
#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "build_fixture.h"
#include "engine/material.h"
#include "engine/ui.h"
#include "game/buildscene/game_manager.h"
#include "game/engagement/ads_manager.h"
#include "game/surroundings/ground_plate.h"

namespace tess {
namespace {

int interstitials(Runtime& rt) { return rt.findComponent<AdsManager>()->interstitialRequests; }

using BuildStart = BuildScene;

TEST_F(BuildStart, LaysEightyTilesInFourColumnsOfTwenty) {
  std::vector<Object*> tiles = rt.findAllWithTag("groundprt");
  ASSERT_EQ(tiles.size(), 80u);
  std::set<float> xs, zs;
  for (Object* t : tiles) {
    EXPECT_EQ(t->position().y, -1.22f);
    xs.insert(t->position().x);
    zs.insert(t->position().z);
  }
  // The columns, bit for bit, as a 32-bit offset accumulated from 0 in steps of 6.44 and
  // added to -9.54 gives them (x stepped by 6.44 itself would end at 9.7800007).
  EXPECT_EQ(xs, (std::set<float>{-9.54f, -3.0999999f, 3.3400002f, 9.7799997f}));
  ASSERT_EQ(zs.size(), 20u);
  EXPECT_EQ(tiles.front()->position(), Vec3(-9.54f, -1.22f, -12.49693f));
  EXPECT_NEAR(tiles.back()->position().x, 9.78f, 1e-5f);
  // The last row is the mirror of the first about the plate's middle, as spawning expects.
  EXPECT_EQ(tiles.back()->position().z, -0.52186f - -12.49693f);
  EXPECT_NEAR(tiles[19]->position().z, 11.97507f, 1e-5f);
  EXPECT_NEAR(tiles[20]->position().x, -3.1f, 1e-5f);
  EXPECT_NEAR(*std::next(zs.begin()) - *zs.begin(), 1.288f, 1e-5f);
}

// The fences and the base board stand by the plate's stated edges: they must be where the
// laid tiles end, and the top of every tile at y = 0.
TEST_F(BuildStart, PlateEdgesAreWhereTheLaidTilesEnd) {
  std::vector<Object*> tiles = rt.findAllWithTag("groundprt");
  ASSERT_FALSE(tiles.empty());
  Aabb plateBox = tiles.front()->get<Renderer>()->bounds();
  for (Object* t : tiles) {
    plateBox.expand(t->get<Renderer>()->bounds());
    EXPECT_FLOAT_EQ(t->position().y + plate::kTileHeight, 0.f);
  }
  EXPECT_NEAR(plateBox.min.x, plate::kMinX, 1e-4f);
  EXPECT_NEAR(plateBox.max.x, plate::kMaxX, 1e-4f);
  EXPECT_NEAR(plateBox.min.z, plate::kMinZ, 1e-4f);
  EXPECT_NEAR(plateBox.max.z, plate::kMaxZ, 1e-4f);
}

TEST_F(BuildStart, StartsInQuadrantOneWithColourZeroAndNothingSelected) {
  EXPECT_EQ(rt.targetFrameRate(), 300);
  EXPECT_EQ(gm().quadrant(), 1);
  EXPECT_EQ(gm().spawnBase().z, -12.49693f);
  EXPECT_FALSE(gm().moveStarted());
  EXPECT_EQ(gm().panelNotches(), 0);
  EXPECT_EQ(gm().selectedMaterial(), content->palette[0]);
  EXPECT_EQ(selected(), nullptr);
  EXPECT_TRUE(bricks().empty());
  EXPECT_EQ(gm().orbitCamera(), &camera());
  EXPECT_EQ(gm().orbitTarget(), rt.findWithTag("Target"));
  EXPECT_EQ(gm().ads(), rt.findWithTag("AdsManager")->get<AdsManager>());
  EXPECT_EQ(find("btnBricks")->get<Image>()->color, content->palette[0]->color);
}

TEST_F(BuildStart, CatalogueButtonsOneToThirtySixSpawnTheirKind) {
  for (int n = 1; n <= 36; ++n) {
    gm().button[std::size_t(n)]->get<Button>()->click();
    Object* brick = selected();
    ASSERT_NE(brick, nullptr) << n;
    EXPECT_EQ(brick->name(), content->parts[std::size_t(n)]->name() + "(Clone)") << n;
  }
  frames(1);
  EXPECT_EQ(bricks().size(), 1u);  // no move in between: each replaced the last
  // button37 keeps only the binding the scene gave it.
  EXPECT_EQ(gm().button[37]->get<Button>()->onClick.size(), 1u);
}

struct SettingCase {
  std::optional<int> value;
  bool expectOn;
};
void PrintTo(const SettingCase& c, std::ostream* os) {
  if (c.value) {
    *os << "stored " << *c.value;
  } else {
    *os << "missing";
  }
}

class RatingReward : public BuildScene, public ::testing::WithParamInterface<SettingCase> {
  void beforeLoad() override {
    if (GetParam().value) rt.settings().setInt("Rated", *GetParam().value);
  }
};

TEST_P(RatingReward, OnlyRatedOneShowsButton34InPlaceOfTheGift) {
  EXPECT_EQ(gm().Button34->activeSelf(), GetParam().expectOn);
  EXPECT_EQ(gm().ButtonGift->activeSelf(), !GetParam().expectOn);
}

INSTANTIATE_TEST_SUITE_P(Rated, RatingReward,
                         ::testing::Values(SettingCase{1, true}, SettingCase{2, false},
                                           SettingCase{0, false},
                                           SettingCase{std::nullopt, false}));

class RestartAdvert : public BuildScene, public ::testing::WithParamInterface<SettingCase> {
  void beforeLoad() override {
    if (GetParam().value) rt.settings().setInt("restart", *GetParam().value);
  }
};

TEST_P(RestartAdvert, OnlyRestartOneRequestsAnInterstitialAtOnceAndIsReset) {
  EXPECT_EQ(interstitials(rt), GetParam().expectOn ? 1 : 0);
  EXPECT_EQ(rt.settings().getInt("restart"),
            GetParam().expectOn ? 0 : GetParam().value.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(Restart, RestartAdvert,
                         ::testing::Values(SettingCase{1, true}, SettingCase{0, false},
                                           SettingCase{2, false},
                                           SettingCase{std::nullopt, false}));

TEST_F(BuildStart, TimedInterstitialsComeAt200SecondsThenEvery300) {
  auto runUntil = [&](double sceneSeconds) {
    while (rt.sceneTime() < sceneSeconds) rt.frame(0.5f);
  };
  runUntil(199);
  EXPECT_EQ(interstitials(rt), 0);
  runUntil(201);
  EXPECT_EQ(interstitials(rt), 1);
  runUntil(499);
  EXPECT_EQ(interstitials(rt), 1);
  runUntil(801);
  EXPECT_EQ(interstitials(rt), 3);
}

}  // namespace
}  // namespace tess
