// What outlives a scene load: the single shared sound object along the app's real scene
// flow, and DontDestroy copies that add up with every load.
#include "game/shell/keep_alive.h"
#include "shell_fixture.h"

namespace tess {
namespace {

using KeepAlive = ShellApp;

// Every scene of the flow may bring its own sound object, but the first one stays and an arriving
// copy gives up its tag and asks to be destroyed during the load itself.
TEST_F(KeepAlive, TheFirstSoundObjectServesEveryLaterSceneAndLaterCopiesLeaveAtOnce) {
  launch();
  Object* first = rt->findWithTag("SoundObject");
  ASSERT_NE(first, nullptr);
  const std::uint64_t id = first->id();
  // MainScene comes twice in a row and the menu is entered again, so reloading the current scene
  // and going back are both covered.
  const char* flow[] = {"SceneLoading", "MainScene", "MainScene", "LoginScene", "MainScene"};
  for (const char* scene : flow) {
    rt->loadSceneNow(scene);
    // Right after the load, in the same frame, a lookup must not find an arriving copy.
    auto tagged = rt->findAllWithTag("SoundObject");
    ASSERT_EQ(tagged.size(), 1u) << scene;
    EXPECT_EQ(tagged[0]->id(), id) << scene;
    // A copy on its way out may still be listed until a frame has run, so it is judged by its
    // destroy request and its cleared tag instead of by its absence.
    for (Object* o : rt->all())
      if (o->get<DontDestroyLoad>() && o->id() != id) {
        EXPECT_TRUE(o->destroyRequested()) << scene;
        EXPECT_EQ(o->tag(), "Untagged") << scene;
      }
    // Gives the requested destruction time to happen; after it the survivor must be the only
    // object left with the component.
    frames(2);
    int copies = 0;
    for (Object* o : rt->all()) copies += o->get<DontDestroyLoad>() ? 1 : 0;
    EXPECT_EQ(copies, 1) << scene;
    DontDestroyLoad* survivor = DontDestroyLoad::survivor(*rt);
    ASSERT_NE(survivor, nullptr) << scene;
    EXPECT_EQ(survivor->object().id(), id) << scene;
  }
}

TEST_F(KeepAlive, OnceTheSurvivorIsGoneTheNextArrivalTakesItsPlace) {
  launch();
  Object* first = rt->findWithTag("SoundObject");
  // The frame after this carries out the destruction, so the next load finds no survivor and its
  // own sound object can take the place.
  first->destroy();
  frames(1);
  rt->loadSceneNow("MainScene");
  frames(1);
  Object* next = rt->findWithTag("SoundObject");
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);
  // Another load proves that the newcomer now holds the place: the copy arriving here has to
  // leave, as it would have for the first one.
  rt->loadSceneNow("LoginScene");
  frames(1);
  EXPECT_EQ(rt->findAllWithTag("SoundObject").size(), 1u);
  EXPECT_EQ(rt->findWithTag("SoundObject"), next);
}

TEST(KeepAliveRules, DontDestroyCopiesAddUpWithEveryLoadWhileOthersEnd) {
  Runtime rt;
  rt.registerScene("Lobby", [](Runtime& r) {
    r.create("Keeper").add<DontDestroy>();
    r.create("Single").add<DontDestroyLoad>();
    r.create("Plain");
  });
  rt.registerScene("Elsewhere", [](Runtime& r) { r.create("Other"); });
  auto count = [&](const std::string& name) {
    int n = 0;
    for (Object* o : rt.all()) n += o->name() == name ? 1 : 0;
    return n;
  };
  const char* loads[] = {"Lobby", "Elsewhere", "Lobby", "Lobby", "Elsewhere"};
  // Each Lobby load adds one Keeper and none ever goes: Lobby 1, Elsewhere still 1, Lobby 2, Lobby
  // 3, Elsewhere still 3. Single stays at one throughout, and Plain lives only as long as its
  // scene.
  const int keepers[] = {1, 1, 2, 3, 3};
  for (int i = 0; i < 5; ++i) {
    rt.loadSceneNow(loads[i]);
    // Surplus Single copies are only marked during the load, so a frame must run before the
    // objects are counted.
    rt.frame(1.f / 60.f);
    EXPECT_EQ(count("Keeper"), keepers[i]) << i;
    EXPECT_EQ(count("Single"), 1) << i;
    EXPECT_EQ(count("Plain"), loads[i] == std::string("Lobby") ? 1 : 0) << i;
  }
}

}  // namespace
}  // namespace tess
