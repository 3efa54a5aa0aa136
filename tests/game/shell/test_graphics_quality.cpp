// The stored picture quality: chosen once at first start from frame times, changed by the
// build scene's quality operations, kept in a real SQLite file across starts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "content/game_content.h"
#include "engine/automation.h"
#include "engine/runtime.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "game/shell/graphics_quality.h"
#include "temp_folder.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

class StoredQuality : public ::testing::Test {
 protected:
  std::unique_ptr<Settings> open() {
    std::string error;
    auto store = openSqliteSettings((folder_ / "settings.db").string(), &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // Feeds one start's frames through a chooser and reports what it drew each frame; `timed`
  // gets the frames it asked to wait for the GPU.
  static std::vector<bool> runFrames(Settings& store, const std::vector<double>& times,
                                     std::vector<int>* timed = nullptr) {
    QualityChooser chooser;
    std::vector<bool> drawnHigh;
    for (double t : times) {
      if (timed && chooser.timesThisFrame(store)) timed->push_back(int(drawnHigh.size()));
      drawnHigh.push_back(chooser.high(store));
      chooser.frameTook(store, t);
    }
    return drawnHigh;
  }
  static std::vector<double> frames(int n, double seconds) {
    return std::vector<double>(n, seconds);
  }

  TempFolder temp_{"tess_quality"};
  fs::path folder_ = temp_.path();
};

TEST_F(StoredQuality, FirstStartMeasuresOnceAndTheChoiceOutlivesTheStart) {
  constexpr int kNeeded = QualityChooser::kWarmUpFrames + QualityChooser::kTimedFrames;
  struct Case {
    const char* name;
    std::vector<double> times;
    const char* stored;
  };
  std::vector<double> stalls = frames(kNeeded, 0.012);
  for (int i = QualityChooser::kWarmUpFrames; i < kNeeded; i += 3) stalls[std::size_t(i)] = 0.4;
  std::vector<double> slowWarmUp = frames(kNeeded, 0.01);
  for (int i = 0; i < QualityChooser::kWarmUpFrames; ++i) slowWarmUp[std::size_t(i)] = 1.0;
  const Case cases[] = {
      {"fast machine", frames(kNeeded, 0.008), "high"},
      {"slow machine", frames(kNeeded, 0.06), "low"},
      {"a few stalls do not decide", stalls, "high"},
      {"warm-up frames are not timed", slowWarmUp, "high"},
      {"too few frames decide nothing", frames(kNeeded - 1, 0.06), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(folder_ / "settings.db");
    {
      auto store = open();
      std::vector<int> timed;
      std::vector<bool> drawn = runFrames(*store, c.times, &timed);
      for (bool high : drawn) EXPECT_TRUE(high) << "measuring draws at high quality";
      // The frames that decide, and only those, wait for the GPU.
      std::vector<int> deciding;
      for (int i = QualityChooser::kWarmUpFrames; i < int(c.times.size()); ++i)
        deciding.push_back(i);
      EXPECT_EQ(timed, deciding);
    }
    auto again = open();  // the next start
    EXPECT_EQ(again->getText(std::string(kGraphicsQualityKey)), c.stored);
    if (*c.stored) {
      // Chosen: no new measurement, whatever this start's frames take.
      bool wasHigh = std::string(c.stored) == "high";
      std::vector<int> timed;
      std::vector<bool> drawn = runFrames(*again, frames(kNeeded, wasHigh ? 1.0 : 0.001), &timed);
      for (bool high : drawn) EXPECT_EQ(high, wasHigh);
      EXPECT_TRUE(timed.empty()) << "a chosen quality keeps the frames from waiting";
      EXPECT_EQ(again->getText(std::string(kGraphicsQualityKey)), c.stored);
    }
  }
}

// A store that takes nothing: the choice still holds for this start and is not measured again.
class RefusingStore : public Settings {
 public:
  int getInt(const std::string&) const override { return 0; }
  std::string getText(const std::string&) const override { return ""; }
  bool has(const std::string&) const override { return false; }
  bool setInt(const std::string&, int) override { return false; }
  bool setText(const std::string&, const std::string&) override { return false; }
  bool remove(const std::string&) override { return false; }
  bool clear() override { return false; }
  bool apply(const std::vector<SettingsWrite>&) override { return false; }
};

TEST_F(StoredQuality, ARefusedStoreKeepsTheChoiceForThisStart) {
  RefusingStore store;
  constexpr int kNeeded = QualityChooser::kWarmUpFrames + QualityChooser::kTimedFrames;
  std::vector<double> times = frames(kNeeded, 0.06);
  times.resize(times.size() + 30, 0.001);  // later frames are fast: no second measurement
  std::vector<int> timed;
  std::vector<bool> drawn = runFrames(store, times, &timed);
  for (std::size_t i = kNeeded; i < drawn.size(); ++i) EXPECT_FALSE(drawn[i]) << i;
  ASSERT_EQ(int(timed.size()), QualityChooser::kTimedFrames) << "the later frames wait for nothing";
  EXPECT_EQ(timed.back(), kNeeded - 1);
}

// In the build scene, the operations a pause-panel button binds to write the setting; one
// written meanwhile ends the first-start measurement.
TEST_F(StoredQuality, TheBuildScenesOperationsChangeTheStoredQuality) {
  RuntimeConfig config;
  config.settings = open();
  Runtime rt(std::move(config));
  registerContent(rt);
  rt.loadSceneNow("MainScene");
  GraphicsQuality* quality = rt.findComponent<GraphicsQuality>();
  ASSERT_NE(quality, nullptr);
  Text& label = rt.create("QualityLabel").add<Text>();
  quality->label = &label.object();
  Automation automation(rt, 1.f / 60.f);
  automation.execute("frames 1");
  EXPECT_EQ(label.text, "Quality: High") << "nothing stored draws at high quality";
  QualityChooser chooser;
  chooser.frameTook(rt.settings(), 0.001);
  const auto stored = [&] { return rt.settings().getText(std::string(kGraphicsQualityKey)); };
  ASSERT_EQ(stored(), "");

  struct Step {
    const char* call;
    const char* stored;
  };
  const Step steps[] = {{"ToggleQuality", "low"},   {"ToggleQuality", "high"},
                        {"SetQualityLow", "low"},   {"SetQualityLow", "low"},
                        {"SetQualityHigh", "high"}, {"ToggleQuality", "low"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.call);
    EXPECT_EQ(automation.execute(std::string("call GraphicsQuality.") + s.call), R"({"ok":true})");
    EXPECT_EQ(stored(), s.stored);
    EXPECT_EQ(chooser.high(rt.settings()), std::string(s.stored) == "high");
    EXPECT_EQ(label.text, std::string(s.stored) == "high" ? "Quality: High" : "Quality: Low");
  }
  for (int i = 0; i < 40; ++i) chooser.frameTook(rt.settings(), 0.001);
  EXPECT_EQ(stored(), "low") << "the measurement does not overwrite a chosen quality";
}

}  // namespace
}  // namespace tess
