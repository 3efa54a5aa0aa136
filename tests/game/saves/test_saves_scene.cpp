// Saved builds as a player meets them: saving from the save panel, the list, opening an
// entry in a fresh build scene, deleting with confirmation; over a real SQLite file.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "engine/material.h"
#include "engine/physics.h"
#include "engine/recording_services.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/stack_control.h"
#include "game/buildscene/game_manager.h"
#include "game/saves/build_text.h"
#include "test_saves_fixture.h"

namespace tess {
namespace {

// What a build holds of one brick, read from the scene.
struct BrickState {
  std::string kind;  // template name
  Vec3 position, euler;
  Color color;
};

Color shownColor(const Object& brick) {
  const Object& coloured = brick.name().find("out") != std::string::npos ? *brick.child(0) : brick;
  return coloured.get<Renderer>()->color();
}

bool near(Vec3 a, Vec3 b, float eps) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(eps)));
}

class SavedBuilds : public SavesScene {
 protected:
  std::vector<BrickState> sceneBricks() {
    std::vector<BrickState> out;
    for (Object* b : bricks())
      out.push_back({templateNameOf(b->name()), b->position(), b->localEuler(), shownColor(*b)});
    return out;
  }
  void expectSameBricks(const std::vector<BrickState>& got, const std::vector<BrickState>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].kind, want[i].kind) << i;
      EXPECT_TRUE(near(got[i].position, want[i].position, 2e-5f))
          << i << " " << want[i].kind << " y " << got[i].position.y << " vs " << want[i].position.y;
      EXPECT_TRUE(near(got[i].euler, want[i].euler, 1e-3f)) << i << " " << want[i].kind;
      EXPECT_TRUE(got[i].color.near(want[i].color, 1e-6f)) << i << " " << want[i].kind;
    }
  }
  // A small build: a 2x2 brick, one of the player's 1x1 pieces turned a quarter, and a
  // window painted from the palette (its colour sits on its insert).
  void buildSomething() {
    place(8, 3);
    place(kindNamed("1x1.327"), 1);
    press("ButtonTurnRight");
    advance(1);
    place(kindNamed("Window"), 5);
    press("ButtonColors");
    press("ButtonColor3");
    advance(2.5f);  // every brick but the selected one frozen
  }
};

TEST_F(SavedBuilds, SavingStoresTheSkyTheGroundAndEveryBrickAndListsTheBuild) {
  buildSomething();
  // Held still, so that what is compared is what was saved (a selected brick still settles).
  for (Object* b : bricks()) b->get<Body>()->setKinematic(true);
  frames(1);
  const auto before = sceneBricks();
  ASSERT_EQ(before.size(), 3u);
  press("btnSaveMenu");
  ASSERT_TRUE(isActive("PanelSaveMenu"));
  EXPECT_TRUE(entries().empty());
  press("buttonSave");

  EXPECT_EQ(text("SavedScenes"), "-Build 1");
  EXPECT_EQ(store().getInt("BuildNo"), 1);
  // Durable: another connection to the file reads it.
  auto other = openSqliteSettings(dbPath());
  ASSERT_TRUE(other);
  const saves::ParsedBuild b = saves::parse(other->getText("Build 1"));
  ASSERT_TRUE(b.complete()) << b.error;
  EXPECT_TRUE(b.sky->near(find("panelZemin")->get<Renderer>()->color(), 1e-6f));
  EXPECT_TRUE(b.ground->near(rt.findWithTag("groundprt")->get<Renderer>()->color(), 1e-6f));
  std::vector<BrickState> saved;
  for (const auto& r : b.bricks)
    saved.push_back({templateNameOf(r.name), r.position, r.angles, r.color});
  expectSameBricks(saved, before);
  EXPECT_EQ(b.bricks[1].name, "Round Brick 1x1.327(Clone)");
  EXPECT_NEAR(b.bricks[1].angles.y, 90, 1e-3);
  EXPECT_TRUE(b.bricks[2].color.near(content->palette[3]->color));

  // The list shows it; the save button is spent until the panel opens again.
  EXPECT_EQ(entryNames(), std::vector<std::string>{"Build 1"});
  EXPECT_FALSE(find("buttonSave")->get<Button>()->interactable);
  press("buttonSave");
  EXPECT_EQ(text("SavedScenes"), "-Build 1");
  EXPECT_EQ(store().getInt("BuildNo"), 1);
}

TEST_F(SavedBuilds, TheListShowsEveryBuildOldestFirstAtItsPlace) {
  place(8, 2);
  for (int i = 0; i < 3; ++i) saveThroughPanel();
  EXPECT_EQ(text("SavedScenes"), "-Build 1-Build 2-Build 3");
  press("btnSaveMenu");
  ASSERT_EQ(entryNames(), (std::vector<std::string>{"Build 1", "Build 2", "Build 3"}));
  const auto list = entries();
  for (std::size_t k = 0; k < list.size(); ++k) {
    EXPECT_EQ(list[k]->parent(), find("scrollViewContent"));
    EXPECT_NEAR(list[k]->localPosition().x, -220, 1e-4);
    EXPECT_NEAR(list[k]->localPosition().y, -36.6f - 60.f * float(k), 1e-3);
  }
  // Reopening rebuilds the list instead of adding to it.
  press("btnSaveMenu");
  press("btnSaveMenu");
  frames(1);
  EXPECT_EQ(entries().size(), 3u);
}

TEST_F(SavedBuilds, ASaveOrADeletionChangesOnlyItsOwnEntryAndAClosedListNeverPilesUp) {
  place(8, 1);
  // Every entry under the list's panel, shown or not, that is not on its way out.
  auto standing = [&] {
    std::vector<Object*> out;
    for (Object* c : gm().scrollViewContent.get()->children())
      if (c->compareTag("scenebutton") && !c->destroyRequested()) out.push_back(c);
    return out;
  };
  // Saves with the panel closed (as `call` makes them): one entry per build, the older kept.
  for (std::size_t n = 1; n <= 3; ++n) {
    const auto before = standing();
    ASSERT_EQ(run("call GameManager.SaveScene"), "{\"ok\":true}");
    const auto after = standing();
    ASSERT_EQ(after.size(), n);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
    frames(1);
  }
  press("btnSaveMenu");
  ASSERT_EQ(entryNames(), (std::vector<std::string>{"Build 1", "Build 2", "Build 3"}));
  EXPECT_EQ(standing().size(), 3u);

  // A deletion: the entries after it move up a place and stay the same entries.
  const auto before = entries();
  click(entryButton("Build 1", "ButtonSceneDelete"));
  press("ButtonDeleteYes");
  EXPECT_TRUE(before[0]->destroyRequested());
  const auto after = entries();
  ASSERT_EQ(after.size(), 2u);
  for (std::size_t k = 0; k < after.size(); ++k) {
    EXPECT_EQ(after[k], before[k + 1]) << k;
    EXPECT_NEAR(after[k]->localPosition().y, -36.6f - 60.f * float(k), 1e-3);
  }
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Build 2", "Build 3"}));
}

TEST_F(SavedBuilds, OpeningAnEntryRebuildsTheBuildInAFreshBuildScene) {
  buildSomething();
  // A brick left standing in mid-air (its support deleted) and a themed sky and ground.
  Object* floating = bricks().front();
  floating->setPosition(floating->position() + Vec3(0, 3, 0));
  const Color sky = Color::bytes(34, 34, 34, 1), ground{0.9f, 0.2f, 0.3f, 1};
  find("panelZemin")->get<Renderer>()->setColor(sky);
  for (Object* tile : rt.findAllWithTag("groundprt")) tile->get<Renderer>()->setColor(ground);
  // Held still, so that what is compared is what was saved (a selected brick still settles).
  for (Object* b : bricks()) b->get<Body>()->setKinematic(true);
  frames(1);
  const auto before = sceneBricks();
  saveThroughPanel();
  place(5, 1);  // not saved
  press("btnSaveMenu");
  click(entryButton("Build 1", "ButtonSceneLoad"));
  frames(1);

  EXPECT_EQ(rt.sceneName(), "MainScene");
  EXPECT_EQ(text("loadscene"), "");
  EXPECT_FALSE(rt.log().contains("LoadBricks error."));
  EXPECT_FALSE(isActive("PanelSaveMenu"));
  EXPECT_TRUE(find("panelZemin")->get<Renderer>()->color().near(sky, 1e-6f));
  for (Object* tile : rt.findAllWithTag("groundprt"))
    ASSERT_TRUE(tile->get<Renderer>()->color().near(ground, 1e-6f));
  expectSameBricks(sceneBricks(), before);
  for (Object* b : bricks()) {
    EXPECT_EQ(b->name(), templateNameOf(b->name()) + "(Clone)");
    EXPECT_EQ(b->tag(), "Untagged");
  }
  EXPECT_EQ(selected(), nullptr);
  // Placed bricks stay where they were saved, the floating one too.
  advance(3);
  expectSameBricks(sceneBricks(), before);

  // The request was consumed: the next build scene starts empty.
  rt.loadSceneNow("MainScene");
  frames(1);
  EXPECT_TRUE(bricks().empty());
}

TEST_F(SavedBuilds, DeletingAsksFirstAndThenRemovesOnlyTheListEntry) {
  place(8, 1);
  for (int i = 0; i < 3; ++i) saveThroughPanel();
  press("btnSaveMenu");

  click(entryButton("Build 2", "ButtonSceneDelete"));
  EXPECT_TRUE(isActive("PanelDelete"));
  EXPECT_EQ(find("PanelDeleteText")->get<Text>()->text, "Delete Build 2?");
  press("ButtonDeleteNo");
  EXPECT_FALSE(isActive("PanelDelete"));
  EXPECT_EQ(text("SavedScenes"), "-Build 1-Build 2-Build 3");

  click(entryButton("Build 2", "ButtonSceneDelete"));
  press("ButtonDeleteYes");
  EXPECT_FALSE(isActive("PanelDelete"));
  EXPECT_EQ(text("SavedScenes"), "-Build 1-Build 3");
  EXPECT_EQ(entryNames(), (std::vector<std::string>{"Build 1", "Build 3"}));
  EXPECT_NEAR(entries()[1]->localPosition().y, -96.6f, 1e-3);
  EXPECT_FALSE(text("Build 2").empty()) << "the text stays, unreachable";

  press("buttonSave");  // numbers are never reused
  EXPECT_EQ(text("SavedScenes"), "-Build 1-Build 3-Build 4");
  for (const char* name : {"Build 1", "Build 3", "Build 4"}) {
    click(entryButton(name, "ButtonSceneDelete"));
    press("ButtonDeleteYes");
  }
  EXPECT_EQ(text("SavedScenes"), "");
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(store().getInt("BuildNo"), 4);
}

TEST_F(SavedBuilds, TheTenthAndLaterEntriesOpenTheirOwnBuild) {
  for (int i = 1; i <= 11; ++i) {
    place(8, 1);
    saveThroughPanel();  // build i holds i bricks
  }
  press("btnSaveMenu");
  ASSERT_EQ(entries().size(), 11u);
  Object& open10 = entryButton("Build 10", "ButtonSceneLoad");
  EXPECT_FALSE(rt.uiShown(open10)) << "below the list's window until scrolled";
  for (int i = 0; i < 10 && !rt.uiShown(open10); ++i) press("ButtonSavesDown");
  ASSERT_TRUE(rt.uiShown(open10));
  click(open10);
  frames(1);
  EXPECT_EQ(gm().buildToOpen(), "Build 10");
  EXPECT_EQ(bricks().size(), 10u);
}

TEST_F(SavedBuilds, WritesTheStoreRefusesChangeNothingAndAreLogged) {
  place(8, 1);
  press("btnSaveMenu");
  refusable_->refuse = true;
  press("buttonSave");
  refusable_->refuse = false;
  EXPECT_TRUE(rt.log().contains("Save scene error."));
  EXPECT_EQ(text("SavedScenes"), "");
  EXPECT_EQ(store().getInt("BuildNo"), 0);
  EXPECT_FALSE(store().has("Build 1"));
  EXPECT_TRUE(entries().empty());
  EXPECT_TRUE(find("buttonSave")->get<Button>()->interactable) << "the player can try again";
  press("buttonSave");
  EXPECT_EQ(text("SavedScenes"), "-Build 1");
  EXPECT_EQ(saves::parse(text("Build 1")).bricks.size(), 1u);

  // A refused deletion keeps the entry and the open question.
  click(entryButton("Build 1", "ButtonSceneDelete"));
  refusable_->refuse = true;
  press("ButtonDeleteYes");
  EXPECT_TRUE(rt.log().contains("DeleteScene error."));
  EXPECT_EQ(text("SavedScenes"), "-Build 1");
  EXPECT_TRUE(isActive("PanelDelete"));
  press("ButtonDeleteNo");

  // An open request the store refuses to keep still opens the build: the request is this
  // run's own business.
  place(8, 2);
  click(entryButton("Build 1", "ButtonSceneLoad"));
  frames(2);
  refusable_->refuse = false;
  EXPECT_FALSE(rt.log().contains("Load scene error."));
  EXPECT_EQ(text("loadscene"), "");
  EXPECT_EQ(bricks().size(), 1u) << "Build 1 reopened in a fresh scene";
  frames(60);
  EXPECT_EQ(bricks().size(), 1u) << "opened once, not again at the next start";
}

TEST_F(SavedBuilds, ANewBuildNeverTakesTheNumberOfAListedOne) {
  store().setText("SavedScenes", "-Build 1-Build 7");
  store().setText("Build 7", "kept");
  store().setInt("BuildNo", 2);  // behind the list, as after a damaged counter
  place(8, 1);
  saveThroughPanel();
  EXPECT_EQ(text("SavedScenes"), "-Build 1-Build 7-Build 8");
  EXPECT_EQ(text("Build 7"), "kept");
  EXPECT_EQ(store().getInt("BuildNo"), 8);
}

TEST_F(SavedBuilds, DecorationWithReservedNamesStaysOutWhileThePlayersPiecesGoIn) {
  struct Extra {
    const char* name;
    bool brick;  // carries the brick component, as everything the player builds does
    bool saved;
  };
  const Extra extras[] = {
      {"Round Brick 1x1.330 (2)", false, false}, {"Round Brick 1x1.332", false, false},
      {"Round Brick 1x1.3301", false, true},     {"Round Brick 1x1.328(Clone)", true, true},
      {"Round Brick 1x1.331-4", true, true},     {"Tree", false, false}};
  for (const Extra& e : extras) {
    Object& o = rt.create(e.name);
    o.add<Renderer>(kNoMesh, content->palette[2]);
    if (e.brick) o.add<StackControl>();
  }
  frames(1);
  press("btnSaveMenu");
  press("buttonSave");
  std::vector<std::string> names;
  for (const auto& r : saves::parse(text("Build 1")).bricks) names.push_back(r.name);
  for (const Extra& e : extras)
    EXPECT_EQ(std::count(names.begin(), names.end(), e.name), e.saved ? 1 : 0) << e.name;
}

TEST_F(SavedBuilds, ABrickTheTextCannotHoldIsLeftOutAndTheRestIsSaved) {
  place(8, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Unstorable {
    const char* name;
    Vec3 at;
  };
  for (const Unstorable& u : {Unstorable{"Round Brick 2x2(Clone)", {nan, 0, 0}},
                              Unstorable{"Round_Brick 2x2(Clone)", {0, 0, 0}}}) {
    Object& broken = rt.create(u.name);
    broken.add<Renderer>(kNoMesh, content->palette[2]);
    broken.setPosition(u.at);
  }
  press("btnSaveMenu");
  press("buttonSave");
  EXPECT_FALSE(rt.log().contains("Save scene error."));
  EXPECT_EQ(text("SavedScenes"), "-Build 1");
  const saves::ParsedBuild b = saves::parse(text("Build 1"));
  ASSERT_TRUE(b.complete()) << b.error;
  ASSERT_EQ(b.bricks.size(), 1u);
  EXPECT_TRUE(std::isfinite(b.bricks[0].position.x));
}

TEST_F(SavedBuilds, EveryControlOfTheOpenSavePanelKeepsTapsOffTheBricks) {
  place(8, 1);
  saveThroughPanel();
  saveThroughPanel();
  press("btnSaveMenu");
  auto expectTwoHitsOverEveryButton = [&](const std::string& state, std::size_t atLeast) {
    std::size_t checked = 0;
    for (Object* o : rt.all()) {
      if (!o->get<Button>() || !rt.uiShown(*o)) continue;
      Rect r = rt.screenRect(*o);
      EXPECT_EQ(rt.uiRaycast({r.x + r.w / 2, r.y + r.h / 2}).size(), 2u)
          << o->name() << " " << state;
      ++checked;
    }
    EXPECT_GE(checked, atLeast) << state;
  };
  expectTwoHitsOverEveryButton("list", 9);
  click(entryButton("Build 2", "ButtonSceneDelete"));
  ASSERT_TRUE(isActive("PanelDelete"));
  expectTwoHitsOverEveryButton("question", 11);
}

TEST_F(SavedBuilds, OpeningTheSavePanelClosesOnlyTheFirstOpenOtherPanel) {
  Object& pause = rt.create("TestPause");
  Object& restart = rt.create("TestRestart");
  if (!gm().PanelPause) gm().PanelPause = &pause;
  if (!gm().PanelRestart) gm().PanelRestart = &restart;
  gm().PanelRestart->setActive(false);
  gm().PanelPause->setActive(true);
  gm().PanelColor->setActive(true);
  // The real pause panel covers the build view, so the operation is called as its button would.
  ASSERT_EQ(run("call GameManager.ShowSaveMenu"), "{\"ok\":true}");
  EXPECT_FALSE(gm().PanelColor->activeSelf());
  EXPECT_TRUE(gm().PanelPause->activeSelf());
  EXPECT_TRUE(isActive("PanelSaveMenu"));
  ASSERT_EQ(run("call GameManager.ShowSaveMenu"), "{\"ok\":true}");
  EXPECT_FALSE(isActive("PanelSaveMenu"));
}

TEST_F(SavedBuilds, ABuildOfThousandsOfBricksComesBackWhole) {
  const int count = 3000;
  for (int i = 0; i < count; ++i) {
    const int kind = 1 + i % GameManager::kKinds;
    const Vec3 at{-12.f + 0.644f * float(i % 38), 0.7728f * float(i / 722),
                  -12.f + 1.288f * float((i / 38) % 19)};
    Object& b = rt.instantiate(*content->parts[std::size_t(kind)], at,
                               eulerToQuat({0, float(90 * (i % 4)), 0}));
    b.setTag("Untagged");
    b.get<Body>()->setKinematic(true);
    Renderer* r =
        b.name().find("out") != std::string::npos ? b.child(0)->get<Renderer>() : b.get<Renderer>();
    r->setColor(content->palette[std::size_t(i % 29)]->color);
  }
  frames(1);
  const auto before = sceneBricks();
  press("btnSaveMenu");
  press("buttonSave");
  auto& loading = dynamic_cast<RecordingLoadingScreen&>(*rt.services().loading);
  EXPECT_TRUE(loading.shown.empty()) << "nothing was being made";
  click(entryButton("Build 1", "ButtonSceneLoad"));
  frames(1);
  EXPECT_FALSE(rt.log().contains("LoadBricks error."));
  expectSameBricks(sceneBricks(), before);

  // The loading screen heard the making from its start to its end, rising all the way, often
  // enough to show it moving.
  const std::vector<float>& shown = loading.shown;
  ASSERT_GE(shown.size(), 50u);
  EXPECT_EQ(shown.front(), 0.f);
  EXPECT_EQ(shown.back(), 1.f);
  EXPECT_TRUE(std::adjacent_find(shown.begin(), shown.end(), std::greater_equal<float>()) ==
              shown.end());
  // And the build is what it was: saved again, the same text byte for byte.
  saveThroughPanel();
  EXPECT_EQ(text("Build 2"), text("Build 1"));
}

// A build that cannot be read whole: what stood before the fault stays, the fault is logged
// once, and the request is gone, so the next build scene does not try it again.
struct DamagedCase {
  const char* what;
  std::string build;  // stored under "Build 1"; "" = nothing stored
  std::size_t bricks;
};

const std::string kHead = "0.5_0.5_0.5_1_0.2_0.6_0.2_1";
const std::string kGood = ">Round Brick 2x2(Clone)_-0.2_0_-5_0_90_0_1_0_0_1";

class DamagedBuildAtStart : public SavesScene, public ::testing::WithParamInterface<DamagedCase> {
 protected:
  void beforeLoad() override {
    if (!GetParam().build.empty()) store().setText("Build 1", GetParam().build);
    store().setText("SavedScenes", "-Build 1");
    store().setText("loadscene", "Build 1");
  }
};

TEST_P(DamagedBuildAtStart, StandsUpToTheFaultAndIsTriedOnce) {
  EXPECT_EQ(bricks().size(), GetParam().bricks);
  EXPECT_TRUE(rt.log().contains("LoadBricks error."));
  EXPECT_EQ(text("loadscene"), "");
  for (Object* b : bricks())
    EXPECT_TRUE(std::isfinite(b->position().x) && std::isfinite(b->position().y));
  rt.log().takeNew();
  rt.loadSceneNow("MainScene");
  frames(1);
  EXPECT_TRUE(bricks().empty());
  EXPECT_TRUE(rt.log().takeNew().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedBuildAtStart,
    ::testing::Values(
        DamagedCase{"NoText", "", 0}, DamagedCase{"ShortHeader", "1_1_1", 0},
        DamagedCase{"UnknownKind",
                    kHead + kGood + ">Round Brick 9x9(Clone)_0_0_0_0_0_0_1_1_1_1" + kGood, 1},
        DamagedCase{"UiTemplate", kHead + kGood + ">ButtonScene(Clone)_0_0_0_0_0_0_1_1_1_1", 1},
        DamagedCase{"PathForName", kHead + ">../../Round Brick 2x2_0_0_0_0_0_0_1_1_1_1" + kGood, 0},
        DamagedCase{"NaNPosition", kHead + kGood + ">Round Brick 2x2(Clone)_NaN_0_0_0_0_0_1_1_1_1",
                    1},
        DamagedCase{"Overflow",
                    kHead + kGood + kGood + ">Round Brick 2x2-3_0_1E+39_0_0_0_0_1_1_1_1", 2},
        DamagedCase{"ShortRecord", kHead + kGood + ">Round Brick 2x2-3_0_0", 1}),
    [](const auto& info) { return std::string(info.param.what); });

// Two games saving into one store at the same moment, each in its own process with its own
// connection, as two windows on one data folder would: every save either lands under a name
// of its own or says it failed, and the counter counts them all.
TEST(SavesTwoGames, SavingAtOnceIntoOneStoreLosesNothing) {
  TempFolder folder{"tess_two_games"};
  const std::string db = (folder.path() / "settings.db").string();
  ASSERT_TRUE(openSqliteSettings(db));  // made once, so that neither game makes it
  constexpr int kSaves = 200;
  const std::pair<int, const char*> games[] = {{8, "Round Brick 2x2"}, {3, "Round Brick 3x1"}};
  std::vector<pid_t> children;
  for (auto [kind, name] : games) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // One game: a single brick of its own kind, saved over and over.
      RuntimeConfig config;
      config.settings = openSqliteSettings(db);
      if (!config.settings) _exit(3);
      Runtime rt(std::move(config));
      registerContent(rt);
      rt.loadSceneNow("MainScene");
      Automation automation(rt, 1.f / 60.f);
      automation.execute("call GameManager.CreateBricks " + std::to_string(kind));
      automation.execute("frames 2");
      for (int i = 0; i < kSaves; ++i) automation.execute("call GameManager.SaveScene");
      _exit(rt.log().contains("Save scene error.") ? 1 : 0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed: " << status;
  }

  auto store = openSqliteSettings(db);
  ASSERT_TRUE(store);
  const std::vector<std::string> listed = saves::listedBuilds(store->getText("SavedScenes"));
  EXPECT_EQ(listed.size(), 2u * kSaves);
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
  EXPECT_EQ(store->getInt("BuildNo"), 2 * kSaves);
  std::map<std::string, int> byKind;
  for (const std::string& build : listed) {
    const saves::ParsedBuild parsed = saves::parse(store->getText(build));
    ASSERT_TRUE(parsed.complete()) << build;
    ASSERT_EQ(parsed.bricks.size(), 1u) << build;
    ++byKind[templateNameOf(parsed.bricks[0].name)];
  }
  for (auto [kind, name] : games) EXPECT_EQ(byKind[name], kSaves) << name;
}

}  // namespace
}  // namespace tess
