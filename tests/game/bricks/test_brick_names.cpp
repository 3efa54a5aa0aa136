// Kind markers are read from the template name, so copy counters never pose as markers.
#include <gtest/gtest.h>

#include <string>

#include "game/bricks/brick_names.h"

namespace tess {
namespace {

TEST(BrickNames, TemplateNameDropsCloneAndEverythingFromTheFirstDash) {
  // The first dash ends the name, so "2x2-3-4" loses both counters at once. A name with no suffix
  // comes back unchanged, and an empty one stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"Round Brick 1x1.327(Clone)", "Round Brick 1x1.327"},
      {"Round Brick 1x1.327-0", "Round Brick 1x1.327"},
      {"Round Brick 2x2(Clone)(Clone)-12", "Round Brick 2x2"},
      {"Character Figure", "Character Figure"},
      {"Round Brick 2x2-3-4", "Round Brick 2x2"},
      {"", ""},
  };
  for (auto [name, base] : cases) EXPECT_EQ(templateNameOf(name), base) << name;
}

// One object name with the answer expected from each of the four marker tests.
struct MarkerCase {
  const char* name;
  bool figure, oneByOne, shifted, ground;
};

TEST(BrickNames, MarkersCountOnlyInTheTemplateName) {
  // The text "1x1" alone does not make a one-by-one: 1x1.330 counts and 1x1.333 does not. In
  // "2x2-1x1.327" the marker stands after the dash, so it belongs to the dropped suffix and must
  // be ignored.
  const MarkerCase cases[] = {
      {"Character Figure(Clone)", true, false, false, false},
      {"Character Figure-7", true, false, false, false},
      {"Round Brick 1x1.330(Clone)", false, true, false, false},
      {"Round Brick 1x1.333(Clone)", false, false, false, false},
      {"Round Brick 1x2.311-4", false, false, true, false},
      {"Round Brick 1x4.323(Clone)", false, false, true, false},
      {"Round Brick 2x2-312", false, false, false, false},  // a copy counter, not a kind
      {"Round Brick 2x2-1x1.327", false, false, false, false},
      {"Round Brick 2x2-Char", false, false, false, false},
      {"Round Brick Plate 2x1.320", false, false, false, false},  // 320, 321 do not shift
      {"GroundPrt(Clone)", false, false, false, true},
  };
  for (const MarkerCase& c : cases) {
    // All four tests run on every name, so a marker that sets off the wrong test fails as surely
    // as one that is missed.
    EXPECT_EQ(isFigure(c.name), c.figure) << c.name;
    EXPECT_EQ(isOneByOne(c.name), c.oneByOne) << c.name;
    EXPECT_EQ(isShiftedKind(c.name), c.shifted) << c.name;
    EXPECT_EQ(isGroundTile(c.name), c.ground) << c.name;
  }
}

}  // namespace
}  // namespace tess
