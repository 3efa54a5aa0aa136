// Click sounds: the loudness table by clip name, overlapping one-shots through the one
// shared source, the set-up failure, and the buttons of the real scenes that click.
#include <set>

#include "content/scenes/click_sounds.h"
#include "content/ui_builder.h"
#include "engine/audio_source.h"
#include "game/shell/click_sound.h"
#include "shell_fixture.h"

namespace tess {
namespace {

using Plays = std::vector<RecordingAudioDevice::Play>;

// The tests look at the name alone; the 480 equal samples just keep the clip from being empty.
std::shared_ptr<const AudioClip> clipNamed(const std::string& name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(480, 0.1f);
  return c;
}

// A scene with one button per clip name, and the shared sound object unless told otherwise.
struct ClickScene : ::testing::Test {
  // Shared with the runtime, so the tests can read and clear the recorded plays while the app uses
  // the device.
  std::shared_ptr<RecordingAudioDevice> audio = std::make_shared<RecordingAudioDevice>();
  std::unique_ptr<Runtime> rt;
  // Declared after rt so that it is destroyed first, since it works on that runtime.
  std::unique_ptr<Automation> au;

  // Button i is named "b" plus its index and carries clips[i], so press(i) plays the clip at the
  // same place in the list. When build returns, the buttons' sound set-up has already run, which
  // the tests that read the log rely on.
  void build(const std::vector<std::string>& clips, bool withSoundObject = true) {
    RuntimeConfig config;
    config.audio = audio;
    rt = std::make_unique<Runtime>(std::move(config));
    rt->registerScene("Clicks", [clips, withSoundObject](Runtime& r) {
      if (withSoundObject) r.create("SoundObject").setTag("SoundObject");
      Object& canvas = makeCanvas(r, "Canvas");
      for (std::size_t i = 0; i < clips.size(); ++i) {
        // Sixteen buttons go in a row at steps of 60 with a size of 50, so they never overlap:
        // button 16 starts the second row, 60 below button 0.
        Object& b = makeButton(r, canvas,
                               {.name = "b" + std::to_string(i),
                                .pos = {-500 + 60 * float(i % 16), 300 - 60 * float(i / 16)},
                                .size = {50, 50}});
        b.add<ClickSound>().sound = clipNamed(clips[i]);
      }
    });
    rt->loadSceneNow("Clicks");
    au = std::make_unique<Automation>(*rt, 1.f / 60.f);
    rt->frame(1.f / 60.f);
  }
  void press(std::size_t i) {
    ASSERT_EQ(au->execute("press b" + std::to_string(i)), "{\"ok\":true}");
  }
};

// The name is searched for each table entry in turn and the first one found decides, wherever in
// the name it stands. A name with no entry gets 0.3.
TEST_F(ClickScene, LoudnessFollowsTheFirstTableEntryTheClipNameContainsCaseSensitively) {
  struct Case {
    const char* clip;
    float factor;
  };
  // The mixed names fix the order of the table. "rotate_quillmarsh" gives 3, so quillmarsh is
  // tried before rotate; "brick_1_exrotate" gives 0.3, so rotate is tried before brick_1_ex. Since
  // rotate has the same factor as no match at all, only such mixed names show that it is in the
  // table.
  const Case cases[] = {
      {"quillmarsh", 3},
      {"menu_quillmarsh_2", 3},
      {"quillmarsh_rotate", 3},
      {"rotate_quillmarsh", 3},
      {"rotate", 0.3f},
      {"rotate_brick_1_ex", 0.3f},
      {"brick_1_ex", 2},
      {"big_brick_1_ex_boom", 2},
      {"brick_1_exrotate", 0.3f},
      {"Quillmarsh", 0.3f},
      {"ROTATE", 0.3f},
      {"Brick_1_ex", 0.3f},
      {"brick_1_e", 0.3f},
      {"click", 0.3f},
      {"", 0.3f},
  };
  std::vector<std::string> clips;
  for (const Case& c : cases) clips.push_back(c.clip);
  build(clips);
  for (std::size_t i = 0; i < clips.size(); ++i) {
    // Emptied before each press, so the size check below means exactly one play for one click.
    audio->plays.clear();
    press(i);
    ASSERT_EQ(audio->plays.size(), 1u) << clips[i];
    EXPECT_EQ(audio->plays[0].clip, clips[i]);
    EXPECT_FLOAT_EQ(audio->plays[0].volume, cases[i].factor) << clips[i];
  }
}

TEST_F(ClickScene, QuickClicksOverlapAndButtonsShareTheOneSourceWithoutStoppingEachOther) {
  build({"click", "quillmarsh_chime"});
  press(0);
  press(0);
  press(1);
  press(0);
  // Every press must appear, in order and with its own loudness. The loud chime in between must
  // not change the 0.3 of the click after it, although both go through the same source.
  Plays expected{{"click", 0.3f}, {"click", 0.3f}, {"quillmarsh_chime", 3}, {"click", 0.3f}};
  ASSERT_EQ(audio->plays.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(audio->plays[i].clip, expected[i].clip) << i;
    EXPECT_FLOAT_EQ(audio->plays[i].volume, expected[i].volume) << i;
  }
  // One source on the sound object, added by whichever button started first; its own clip
  // is whatever the last set-up left there, and clicks never change it.
  Object* so = rt->findWithTag("SoundObject");
  int sources = 0;
  // Walks all the components because get would hand back one source and hide a second.
  for (auto& c : so->components()) sources += dynamic_cast<AudioSource*>(c.get()) ? 1 : 0;
  EXPECT_EQ(sources, 1);
  EXPECT_EQ(so->get<AudioSource>()->clip->name, "quillmarsh_chime");
  // The source carries a clip left by the set-up, so with this flag on it could sound without any
  // click.
  EXPECT_FALSE(so->get<AudioSource>()->playOnStart);
  EXPECT_FALSE(rt->log().contains(ClickSound::kSetupFailedLogLine));
}

TEST_F(ClickScene, WithoutASoundObjectSetUpFailsWithItsLineAndTheButtonStaysSilent) {
  build({"click", "rotate"}, false);
  int failures = 0;
  for (const std::string& l : rt->log().lines())
    failures += l == ClickSound::kSetupFailedLogLine ? 1 : 0;
  // Each button sets itself up and logs its own failure, so two buttons give two lines; a mere
  // contains check would miss a button that failed without a word.
  EXPECT_EQ(failures, 2);
  // The presses are still accepted, as the helper asserts; only the sound is missing.
  press(0);
  press(1);
  EXPECT_TRUE(audio->plays.empty());
}

using SceneClicks = ShellApp;

TEST_F(SceneClicks, EveryButtonOfTheRealScenesClicksButTheHiddenResetWithNoSetUpFailure) {
  for (const char* scene : {"LoginScene", "MainScene"}) {
    launch(scene);
    std::set<std::string> silent;
    // Inactive objects are included so that buttons on closed panels are checked too.
    for (Object* o : rt->allIncludingInactive())
      if (o->get<Button>() && !o->get<ClickSound>()) silent.insert(o->name());
    std::set<std::string> expected;
    // The one button allowed to be silent is the version label, which hides the reset.
    if (std::string(scene) == "LoginScene") expected.insert("txtVersion");
    EXPECT_EQ(silent, expected) << scene;
    EXPECT_FALSE(rt->log().contains(ClickSound::kSetupFailedLogLine)) << scene;
  }
}

// The cases share one store, so their order matters: the first needs the consent panel, the second
// agrees to it, and everything after that runs with consent given.
TEST_F(SceneClicks, PlayChimesLoudTurnsSwishSoftlyAndTheCopyButtonThumps) {
  struct Case {
    const char* scene;
    std::vector<std::string> presses;
    const char* clip;
    float factor;
  };
  const Case cases[] = {
      {"LoginScene", {"btnAgeUp"}, "click", 0.3f},  // the consent panel shows: a first start
      {"LoginScene", {"btnAgree", "btnStart"}, "quillmarsh_chime", 3},
      {"MainScene", {"ButtonTurnLeft"}, "rotate_swish", 0.3f},
      {"MainScene", {"ButtonCopy"}, "brick_1_ex", 2},
      {"MainScene", {"btnBricks", "button5"}, "click_soft", 0.3f},
  };
  for (const Case& c : cases) {
    launch(c.scene);
    for (const std::string& p : c.presses) {
      // Cleared before every press, so after the loop only the sounds of the last press remain,
      // and the case's clip is looked for among those.
      audio->plays.clear();
      press(p);
    }
    bool found = false;
    for (const auto& p : audio->plays)
      if (p.clip == c.clip) {
        found = true;
        EXPECT_FLOAT_EQ(p.volume, c.factor) << c.presses.back();
      }
    EXPECT_TRUE(found) << c.presses.back();
  }
  // The hidden reset makes no sound that would give it away.
  launch();
  // Holds because the second case agreed and the store kept it. Were the panel up, the silence
  // below would prove less about the label itself.
  ASSERT_FALSE(consentShown());
  audio->plays.clear();
  press("txtVersion");
  EXPECT_TRUE(audio->plays.empty());
}

}  // namespace
}  // namespace tess
