// The menu's showcase house is built as the game builds: every piece of it on the stud grid
// of its plate, each course a whole number of plate heights up.
#include <cmath>
#include <string>

#include "content/brick_catalogue.h"
#include "shell_fixture.h"

namespace tess {
namespace {

using ShowcaseHouse = ShellApp;

bool onGrid(float v, float pitch) {
  const float steps = v / pitch;
  return std::abs(steps - std::round(steps)) < 1e-3f;
}

TEST_F(ShowcaseHouse, EveryPieceStandsOnTheStudGridAndOnWholeCourses) {
  launch();
  // The plate, three courses of walls, the roof plate and the chimney.
  constexpr int kHousePieces = 16;
  for (int n = 1; n <= kHousePieces; ++n) {
    const std::string name = "Showcase" + std::to_string(n);
    const Object* piece = rt->find(name);
    ASSERT_NE(piece, nullptr) << name;
    const Vec3 at = piece->position();
    // Half a stud: a piece of an odd width stands between two studs' centres.
    EXPECT_TRUE(onGrid(at.x, content::kStudPitch / 2)) << name << " x " << at.x;
    EXPECT_TRUE(onGrid(at.z, content::kStudPitch / 2)) << name << " z " << at.z;
    EXPECT_TRUE(onGrid(at.y, content::kPlateHeight)) << name << " y " << at.y;
  }
}

}  // namespace
}  // namespace tess
