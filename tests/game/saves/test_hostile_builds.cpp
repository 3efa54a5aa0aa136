// Builds in the store that no game of ours ever wrote: huge texts, damaged records, names
// that split or shift a record, numbers out of range, kinds we do not have, a list of
// thousands of entries. The build scene starts over each one, logs its fixed failure line,
// consumes the request, keeps every body at a finite place and stays playable.
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>

#include "engine/physics.h"
#include "engine/ui.h"
#include "game/buildscene/game_manager.h"
#include "game/saves/build_text.h"
#include "test_saves_fixture.h"

namespace tess {
namespace {

const std::string kHead = "0.2_0.4_0.6_1_0.3_0.5_0.3_1";

std::string record(const std::string& name, const std::string& values) {
  return ">" + name + "_" + values;
}
const std::string kBrick = record("Round Brick 2x2(Clone)", "-0.2_0_-5_0_90_0_1_0_0_1");
// A brick whose x is the given text.
std::string brickAtX(const std::string& x) {
  return record("Round Brick 2x4(Clone)", x + "_0_3_0_0_0_0_0_1_1");
}

std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// One brick per record, laid in layers over the plate, apart from each other.
std::string grid(int count) {
  std::string out = kHead;
  char buf[128];
  for (int i = 0; i < count; ++i) {
    std::snprintf(buf, sizeof buf, ">Round Brick 2x2(Clone)_%g_%g_%g_0_0_0_1_0_0_1",
                  -12.0 + 1.4 * (i % 18), 1.0 * (i / 324), -12.0 + 1.4 * ((i / 18) % 18));
    out += buf;
  }
  return out;
}

struct HostileCase {
  std::string what;
  std::function<std::string()> build;  // stored under "Build 1"
  std::size_t bricks;                  // bricks that stand after the load
  bool failure = true;                 // "LoadBricks error." is logged
  float seconds = 2.5f;                // play after the load: falls, freezes, contacts
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

std::vector<HostileCase> hostileCases() {
  const float kBrief = 0.2f;  // a few physics steps: the huge builds cost per frame
  std::vector<HostileCase> cases = {
      // Sizes.
      {"HundredThousandBricks", [] { return grid(100000); }, 100000, false, kBrief},
      {"FaultAfterThousands", [] { return grid(5000) + record("Round Brick 2x2(Clone)", "1_2"); },
       5000},
      {"HundredThousandEmptyRecords", [] { return kHead + repeated(">", 100000); }, 0},
      {"TenMegabytesOfOneHeaderPiece", [] { return std::string(10'000'000, '7'); }, 0},
      {"TenMegabytesOfUnderscores", [] { return repeated("_", 10'000'000); }, 0},
      // Missing pieces.
      {"HeaderOfEmptyPieces", [] { return std::string("_______") + kBrick; }, 0},
      {"RecordOfEmptyPieces", [] { return kHead + kBrick + ">__________"; }, 1},
      {"RecordWithoutItsColour",
       [] { return kHead + kBrick + record("Round Brick 2x2(Clone)", "0_0_0_0_0_0"); }, 1},
      {"TrailingMarkAlone", [] { return kHead + kBrick + ">"; }, 1},
      {"HeaderWithSevenValues", [] { return "0.2_0.4_0.6_1_0.3_0.5_0.3" + kBrick; }, 0},
      // Names that split or shift a record, and kinds we do not have.
      {"NameHoldingAMark",
       [] { return kHead + kBrick + record("Round Brick>2x2(Clone)", "0_0_0_0_0_0_1_1_1_1"); }, 1},
      {"NameHoldingAnUnderscore",
       [] { return kHead + record("Round_Brick 2x2(Clone)", "0_0_0_0_0_0_1_1_1_1") + kBrick; }, 0},
      {"UnderscoreShiftingNumbersIn",
       [] { return kHead + record("Round Brick 2x2", "9_1_0_0_0_0_0_0_1_1_1"); }, 1, false},
      {"CloneMarkAlone", [] { return kHead + kBrick + record("(Clone)", "0_0_0_0_0_0_1_1_1_1"); },
       1},
      {"NestedCloneMarks",
       [] {
         return kHead + kBrick + record("Round Brick 2x2(Cl(Clone)one)", "0_0_0_0_0_0_1_1_1_1");
       },
       1},
      {"GroundTileKind",
       [] { return kHead + kBrick + record("GroundPrt(Clone)", "0_0_0_0_0_0_1_1_1_1"); }, 1},
      {"KindWithATrailingBlank",
       [] { return kHead + record("Round Brick 2x2 (Clone)", "0_0_0_0_0_0_1_1_1_1"); }, 0},
      {"MegabyteName",
       [] {
         return kHead + kBrick +
                record("Round Brick " + std::string(1'000'000, 'x'), "0_0_0_0_0_0_1_1_1_1");
       },
       1},
      {"BytesThatAreNotText",
       [] { return kHead + kBrick + record("Round Brick \xff\xfe\x80", "0_0_0_0_0_0_1_1_1_1"); },
       1},
      // Numbers a float holds but no build of ours would.
      {"LargestFloats",
       [] {
         return kHead + kBrick +
                record("Round Brick 2x2(Clone)",
                       "3.402823E+38_3.402823E+38_-3.402823E+38_"
                       "3.402823E+38_-3.402823E+38_3.402823E+38_"
                       "3.402823E+38_-3.402823E+38_1E+38_-1E+38");
       },
       2, false},
      {"HugeSkyAndGround",
       [] { return "1E+38_-1E+38_3.4E+38_-3.4E+38_1E+30_1E+30_1E+30_1E+30" + kBrick; }, 1, false},
      {"Denormals",
       [] {
         return kHead +
                record("Round Brick 2x2(Clone)", "1E-45_1E-50_-1E-45_1E-45_1E-300_0_1E-45_0_0_1");
       },
       1, false},
  };
  // Number words in a brick's x: each is read as a finite float or stops the load there.
  const struct {
    const char* text;
    bool readable;
  } numbers[] = {{"inf", false},      {"-Infinity", false}, {"nan", false},   {"1e999", false},
                 {"-3.5E+38", false}, {"0x1p3", false},     {"1.5.5", false}, {"--1", false},
                 {"1,5,5", false},    {"", false},          {" ", false},     {"1e", false},
                 {"+1e+0003 ", true}, {"\t-0,5\n", true},   {"1E-400", true}, {".5", true}};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    const std::string x = numbers[i].text;
    cases.push_back({"NumberWord" + std::to_string(i),
                     [x] { return kHead + kBrick + brickAtX(x) + kBrick; },
                     numbers[i].readable ? 3u : 1u, !numbers[i].readable});
  }
  return cases;
}

class HostileBuild : public SavesScene, public ::testing::WithParamInterface<HostileCase> {
 protected:
  void beforeLoad() override {
    ASSERT_TRUE(store().setText("Build 1", GetParam().build()));
    ASSERT_TRUE(store().setText("SavedScenes", "-Build 1"));
    ASSERT_TRUE(store().setText("loadscene", "Build 1"));
  }
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_P(HostileBuild, TheSceneStartsLogsTheFaultOnceKeepsBodiesFiniteAndStaysPlayable) {
  const HostileCase& c = GetParam();
  ASSERT_EQ(rt.sceneName(), "MainScene");
  EXPECT_EQ(bricks().size(), c.bricks);
  EXPECT_EQ(rt.log().contains("LoadBricks error."), c.failure);
  EXPECT_EQ(text("loadscene"), "") << "the request is consumed";

  advance(c.seconds);
  for (Object* o : rt.allIncludingInactive()) {
    ASSERT_TRUE(finite(o->position())) << o->name();
    if (Body* b = o->get<Body>()) {
      ASSERT_TRUE(finite(b->bounds().min) && finite(b->bounds().max)) << o->name();
    }
  }

  // The scene still plays: a new brick comes, is the selection, and the build saves whole.
  rt.log().takeNew();
  Object* fresh = spawn(8);
  ASSERT_NE(fresh, nullptr);
  press("ButtonForward");
  EXPECT_EQ(rt.findAllWithTag("selected"), std::vector<Object*>{fresh});
  press("btnSaveMenu");
  press("buttonSave");
  EXPECT_TRUE(rt.log().takeNew().empty());
  const auto listed = saves::listedBuilds(text("SavedScenes"));
  ASSERT_EQ(listed.size(), 2u);
  const saves::ParsedBuild saved = saves::parse(text(listed.back()));
  EXPECT_TRUE(saved.complete()) << saved.error;
  EXPECT_EQ(saved.bricks.size(), c.bricks + 1);

  // The next build scene starts empty: the request was consumed.
  rt.loadSceneNow("MainScene");
  frames(1);
  EXPECT_TRUE(bricks().empty());
}

INSTANTIATE_TEST_SUITE_P(Store, HostileBuild, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return info.param.what; });

// A list of thousands of entries, some of them names no save makes: the panel shows every
// entry, the last one opens, a deletion removes exactly its entry.
class HostileList : public SavesScene {
 protected:
  static constexpr int kEntries = 3000;
  void beforeLoad() override {
    std::string list = "junk-a-bc-";
    for (int n = 1; n <= kEntries; ++n) list += "-" + saves::buildName(n);
    list += "-Build>7_x-----";
    ASSERT_TRUE(store().setText("SavedScenes", list));
    ASSERT_TRUE(store().setText(saves::buildName(kEntries), kHead + kBrick + kBrick));
  }
};

TEST_F(HostileList, ThousandsOfEntriesShowOpenAndDelete) {
  press("btnSaveMenu");
  std::vector<std::string> names = entryNames();
  ASSERT_EQ(names.size(), std::size_t(kEntries) + 2);
  EXPECT_EQ(names.front(), "junk");
  EXPECT_EQ(names[kEntries], saves::buildName(kEntries));
  EXPECT_EQ(names.back(), "Build>7_x");
  EXPECT_FALSE(rt.log().contains("ShowSavedScenes error."));

  // Deleting the odd last entry leaves every other one in its place.
  const std::string before = text("SavedScenes");
  rt.setSelectedUI(&entryButton("Build>7_x", "ButtonSceneDelete"));
  gm().ShowDeleteUyari();
  gm().DeleteScene();
  EXPECT_EQ(text("SavedScenes"), before.substr(0, before.find("-Build>7_x")) + "-----");
  frames(1);
  EXPECT_EQ(entries().size(), std::size_t(kEntries) + 1);

  // An entry with nothing stored behind it is tried once; the one with a build opens it.
  rt.setSelectedUI(&entryButton("junk", "ButtonSceneLoad"));
  gm().LoadScene();
  frames(2);
  EXPECT_TRUE(rt.log().contains("LoadBricks error."));
  EXPECT_EQ(text("loadscene"), "");
  EXPECT_TRUE(bricks().empty());
  press("btnSaveMenu");
  rt.setSelectedUI(&entryButton(saves::buildName(kEntries), "ButtonSceneLoad"));
  gm().LoadScene();
  frames(2);
  EXPECT_EQ(bricks().size(), 2u);
  EXPECT_EQ(text("loadscene"), "");
}

}  // namespace
}  // namespace tess

namespace tess {
namespace {

// Counters and requests no save of ours leaves behind: the next save takes a number above
// every one in use or fails whole, and a request naming something that is no build is tried
// once.
struct CounterCase {
  const char* what;
  std::vector<SettingsWrite> stored;
  const char* saved;       // the name the next save takes; "" = the save fails and changes nothing
  std::size_t bricks = 1;  // in that save: the one placed, and those a request rebuilt
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.what; }

class HostileCounter : public SavesScene, public ::testing::WithParamInterface<CounterCase> {
 protected:
  void beforeLoad() override { ASSERT_TRUE(store().apply(GetParam().stored)); }
};

TEST_P(HostileCounter, TheNextSaveTakesAFreeNumberOrFailsWhole) {
  const CounterCase& c = GetParam();
  EXPECT_EQ(text("loadscene"), "");
  const std::string listBefore = text("SavedScenes");
  const int counterBefore = store().getInt("BuildNo");
  spawn(8);
  press("ButtonForward");
  press("btnSaveMenu");
  press("buttonSave");
  if (std::string(c.saved).empty()) {
    EXPECT_TRUE(rt.log().contains("Save scene error."));
    EXPECT_EQ(text("SavedScenes"), listBefore);
    EXPECT_EQ(store().getInt("BuildNo"), counterBefore);
    return;
  }
  EXPECT_FALSE(rt.log().contains("Save scene error."));
  EXPECT_EQ(text("SavedScenes"), listBefore + "-" + c.saved);
  EXPECT_EQ(saves::parse(text(c.saved)).bricks.size(), c.bricks);
}

const std::string kTwo = kHead + kBrick + kBrick;

INSTANTIATE_TEST_SUITE_P(
    Store, HostileCounter,
    ::testing::Values(
        CounterCase{"NegativeCounter", {{"BuildNo", -5}}, "Build 1"},
        CounterCase{"CounterStoredAsText", {{"BuildNo", std::string("12")}}, "Build 1"},
        CounterCase{"LastNumberLeft", {{"BuildNo", 2147483646}}, "Build 2147483647"},
        CounterCase{"NoNumberLeft",
                    {{"BuildNo", 2147483647}, {"SavedScenes", std::string("-Build 3")}},
                    ""},
        CounterCase{
            "ListedNumberTooBigForACounter",
            {{"BuildNo", 4}, {"SavedScenes", std::string("-Build 99999999999-Build 007-Build 9")}},
            "Build 10"},
        CounterCase{"RequestNamingAnInteger",
                    {{"loadscene", std::string("BuildNo")}, {"BuildNo", 2}},
                    "Build 3"},
        CounterCase{"RequestNamingItself", {{"loadscene", std::string("loadscene")}}, "Build 1"},
        CounterCase{"RequestForAnUnlistedBuild",
                    {{"loadscene", std::string("Build 7")}, {"Build 7", kTwo}},
                    "Build 1",
                    3}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tess
