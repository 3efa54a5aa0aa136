// The loading screen in the window: drawn only once the work has gone on a while, then at a
// bounded rate, each time with the progress of that moment, on a clock the test holds.
#include "platform/gl_fixture.h"
#include "platform/loading_screen.h"

namespace tess::test {
namespace {

using LoadingScreenWindow = GlTest;

TEST_F(LoadingScreenWindow, ShowsTheProgressOnlyAfterAWhileAndThenAtABoundedRate) {
  double now = 0;
  std::vector<float> drawn;
  WindowLoadingScreen screen(
      *window_, *renderer_, *ui_, meshes_,
      [&](float done, int w, int h) {
        EXPECT_EQ(w, width());
        EXPECT_EQ(h, height());
        drawn.push_back(done);
        return frame();
      },
      [&] { return now; });
  // A hair past each bound: the clock's sums need not be exact.
  const double after = WindowLoadingScreen::kAfter * 1.01, every = WindowLoadingScreen::kEvery;
  struct Step {
    double at;  // seconds since the work began
    float done;
    bool shown;
  };
  const Step steps[] = {
      {0, 0, false},                       // the work begins
      {after * 0.5, 0.1f, false},          // a small build is made by now
      {after, 0.2f, true},                 // the first picture
      {after + every * 0.5, 0.3f, false},  // too soon after it
      {after + every * 1.01, 0.4f, true},  // the next
      {after + every * 5, 1, true},        // however long the gap
  };
  std::vector<float> expected;
  for (const Step& s : steps) {
    now = s.at;
    screen.progress(s.done);
    if (s.shown) expected.push_back(s.done);
    EXPECT_EQ(drawn, expected) << "at " << s.at;
  }
  EXPECT_EQ(screen.picturesShown(), int(expected.size()));

  // The next piece of work starts its own wait.
  now += 10;
  screen.progress(0);
  now += after * 0.5;
  screen.progress(0.5f);
  EXPECT_EQ(drawn, expected);
}

}  // namespace
}  // namespace tess::test
