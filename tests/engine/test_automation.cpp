/*
 * Sends text commands to an Automation and compares the JSON text it answers with, then looks at
 * the Runtime behind it to see what the command really did. Most tests share a fixture with the
 * demo scene loaded and a step of one sixtieth of a second, so lengths in seconds turn into frame
 * counts. Refused lines must answer with an error and leave the frame count alone. The last two
 * tests build their own runtimes, to control the settings store and to call an operation before
 * any frame has run.
 */
#include <gtest/gtest.h>

#include "content/scenes/demo_scene.h"
#include "engine/automation.h"
#include "engine/operations.h"
#include "engine/runtime.h"
#include "probe.h"
#include "store/store_test_helpers.h"

namespace tess {
namespace {

// The Automation is built from rt, so rt must be declared first; it is then also destroyed last.
// SetUp loads the scene but runs no frame.
struct Demo : ::testing::Test {
  Runtime rt;
  Automation au{rt, 1.f / 60.f};
  void SetUp() override {
    registerDemoScene(rt);
    rt.loadSceneNow("Demo");
  }
};

TEST_F(Demo, ButtonPressSpawnsABoxThatFallsOntoTheGround) {
  EXPECT_EQ(au.execute("press ButtonSpawn"), "{\"ok\":true}");
  // Three seconds at 1/60 are about 180 frames, time for the box to fall and settle before its
  // height is read.
  EXPECT_EQ(au.execute("advance 3"), "{\"ok\":true}");
  std::string found = au.execute("find Spawned1");
  EXPECT_NE(found.find("\"name\":\"Spawned1\""), std::string::npos) << found;
  EXPECT_NE(found.find("\"kinematic\":false"), std::string::npos);
  // A fatal check, because the next line dereferences the result.
  ASSERT_NE(rt.find("Spawned1"), nullptr);
  EXPECT_NEAR(rt.find("Spawned1")->position().y, 0.5f, 0.05f);
}

TEST_F(Demo, AnswersHaveFixedShapesAndErrorsDoNotStopTheRun) {
  std::string dump = au.execute("dump");
  // Only the start is compared, since the time and the objects follow it.
  EXPECT_EQ(dump.rfind("{\"scene\":\"Demo\",\"time\":", 0), 0u) << dump;
  EXPECT_NE(
      dump.find("{\"name\":\"Main Camera\",\"tag\":\"MainCamera\",\"active\":true,\"parent\":null,"
                "\"position\":[0,7,-16]"),
      std::string::npos);
  // A comment line gives an empty answer, not an ok, so a caller can tell that nothing was
  // executed.
  EXPECT_EQ(au.execute("   # a comment"), "");
  EXPECT_EQ(au.execute("fly away"), "{\"error\":\"unknown command fly\"}");
  EXPECT_EQ(au.execute("press Nothing"), "{\"error\":\"no active UI element named Nothing\"}");
  EXPECT_EQ(au.execute("setting set \"Build 1\" text \"a b\""), "{\"ok\":true}");
  EXPECT_EQ(au.execute("setting get \"Build 1\" text"), "{\"value\":\"a b\"}");
  EXPECT_EQ(au.execute("setting get Missing int"), "{\"value\":0}");
  EXPECT_EQ(au.execute("setting delete \"Build 1\""), "{\"ok\":true}");
  // A deleted or missing key is not an error: text reads as empty and an int as 0.
  EXPECT_EQ(au.execute("setting get \"Build 1\" text"), "{\"value\":\"\"}");
  EXPECT_EQ(au.execute("scene"), "{\"scene\":\"Demo\"}");
  EXPECT_EQ(au.execute("tagged ekran").find("{\"objects\":[{\"name\":\"Canvas\""), 0u);
  rt.log().write("hello");
  EXPECT_EQ(au.execute("log"), "{\"lines\":[\"hello\"]}");
  // Reading the log also empties it, so the second answer holds no lines.
  EXPECT_EQ(au.execute("log"), "{\"lines\":[]}");
  EXPECT_EQ(au.execute("call Nobody.Nothing"), "{\"error\":\"unknown operation Nobody.Nothing\"}");
}

// Lines that must be refused at once: bad numbers, numbers out of range, missing or extra
// words. None of them may run a frame.
TEST_F(Demo, BadNumbersAndExtraWordsAreErrorsThatRunNothing) {
  // Several entries sit just past a limit: 100001 frames against a cap of 100000, and 2147483648
  // against the largest 32-bit int. Others overflow while being parsed: 1e400 is beyond a double,
  // and the twenty nines are beyond 64 bits.
  const char* lines[] = {
      "advance 1e9",
      "advance 3e7",
      "advance -1",
      "advance inf",
      "advance nan",
      "advance 1e400",
      "advance 0x10",
      "advance",
      "advance 1 2",
      "advance +1",
      "frames 999999999",
      "frames 100001",
      "frames -1",
      "frames 1.5",
      "frames 99999999999999999999",
      "frames",
      "frames 1 2",
      "press ButtonSpawn extra",
      "down ButtonSpawn 10",
      "down ButtonSpawn -1",
      "up ButtonSpawn 1e9",
      "down ButtonSpawn 0 0",
      "pointer 1e30 5 down",
      "pointer nan 5 down",
      "pointer -1 5 down",
      "pointer 5 5 sideways",
      "pointer 5 5",
      "pointer 5 5 up x",
      "key back extra",
      "key",
      "tap Ground extra",
      "dump x",
      "log x",
      "scene x",
      "find",
      "tagged a b",
      "load Demo extra",
      "call Probe.X a b",
      "setting get k int extra",
      "setting get k",
      "setting set k int 2147483648",
      "setting set k int 1e3",
      "setting set k int",
      "setting delete",
      "setting delete k extra",
      "setting frobnicate k",
      "screenshot a b",
      "wheel",
      "wheel 1 2",
      "wheel 101",
      "wheel -100.5",
      "wheel nan",
      "wheel 1e9",
  };
  for (const char* line : lines) {
    // Taken anew for each line, so a failure names the line that ran a frame.
    const unsigned long long before = rt.frameCount();
    std::string answer = au.execute(line);
    EXPECT_EQ(answer.rfind("{\"error\":\"", 0), 0u) << line << " -> " << answer;
    EXPECT_EQ(rt.frameCount(), before) << line;
  }
  // Three of the lines try to set k, and none may have stored a value before its error was found.
  EXPECT_FALSE(rt.settings().has("k"));
}

TEST_F(Demo, RunLengthsAreCountedInFrames) {
  struct Case {
    const char* line;
    unsigned long long frames;
  };
  // Part of a frame runs as a whole one: 0.5 s is 30 frames, while 0.001 s (0.06 of a frame) and
  // 0.0166 s (0.996) both give 1.
  const Case cases[] = {{"frames 0", 0},     {"frames 3", 3},     {"advance 0", 0},
                        {"advance 0.5", 30}, {"advance 1e-3", 1}, {"advance 0.0166", 1}};
  for (const Case& c : cases) {
    const unsigned long long before = rt.frameCount();
    EXPECT_EQ(au.execute(c.line), "{\"ok\":true}") << c.line;
    EXPECT_EQ(rt.frameCount() - before, c.frames) << c.line;
  }
  // The cap is part of the error text, so a script writer sees the limit.
  EXPECT_NE(au.execute("frames 100001").find("100000"), std::string::npos);
}

TEST_F(Demo, AnswersAreUtf8WhateverBytesCameIn) {
  rt.settings().setText("k", "ok\xff\xc3");
  EXPECT_EQ(au.execute("setting get k text"), R"({"value":"ok\ufffd\ufffd"})");
  EXPECT_EQ(au.execute("fly\xfe"), R"({"error":"unknown command fly\ufffd"})");
  // These three bytes would encode the surrogate U+D800, which UTF-8 forbids, so each byte is
  // replaced separately.
  EXPECT_EQ(au.execute("press \"\xed\xa0\x80\""),
            R"({"error":"no active UI element named \ufffd\ufffd\ufffd"})");
}

// The answer to a write is the store's: a refused write (here: a store that is full) is an
// error, and the value reads as before.
TEST(AutomationSetting, AWriteTheStoreRefusedIsAnError) {
  // Declared before the runtime so that it is destroyed after it, when the runtime no longer holds
  // the store.
  TempFolder folder;
  // With SQLite's default page size of 4096 bytes, eight pages hold 32 KiB: room for the small
  // value but not for the 64 KiB one below.
  SqliteOpening opened = openSqliteStore((folder.path() / "settings.db").string(), {.maxPages = 8});
  ASSERT_TRUE(opened.store) << opened.error;
  RuntimeConfig config;
  config.settings = std::move(opened.store);
  Runtime rt(std::move(config));
  Automation au{rt, 1.f / 60.f};
  EXPECT_EQ(au.execute("setting set Name text small"), "{\"ok\":true}");
  const std::string big(64 * 1024, 'b');
  EXPECT_EQ(au.execute("setting set Name text " + big).rfind("{\"error\":", 0), 0u);
  EXPECT_EQ(au.execute("setting get Name text"), "{\"value\":\"small\"}");

  Runtime readOnly(RuntimeConfig{.settings = openMemorySettings(true)});
  Automation ro{readOnly, 1.f / 60.f};
  // Deleting is refused as well, even though k was never stored.
  for (const char* line : {"setting set k int 1", "setting set k text t", "setting delete k"})
    EXPECT_EQ(ro.execute(line).rfind("{\"error\":\"the store refused", 0), 0u) << line;
}

// A call that comes before any frame meets the scene as a button would: started.
TEST(AutomationCall, BeforeTheFirstFrameTheStartHooksHaveRun) {
  // Returns whether the start hook had already logged at the moment of the call; a look at the log
  // afterwards could not tell which came first. The registry is global, so the operation stays
  // registered after this test.
  Operations::global().add("Probe", "RequireStarted", [](Component& c, const std::string&) {
    return static_cast<Probe&>(c).log->has("p:start");
  });
  Runtime rt;
  auto log = std::make_shared<ProbeLog>();
  rt.create("holder").add<Probe>(log);
  Automation au{rt, 1.f / 60.f};
  EXPECT_EQ(au.execute("call Probe.RequireStarted"), "{\"ok\":true}");
  // Exactly one start: the call must not run the hook twice.
  EXPECT_EQ(log->count("p:start"), 1);
}

}  // namespace
}  // namespace tess
