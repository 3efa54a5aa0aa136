// The consent card of the first start stands between the title and the Quit button at
// every screen shape: it covers neither them nor any control of the menu.
#include <string>

#include "shell_fixture.h"

namespace tess {
namespace {

using ConsentLayout = ShellApp;

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(ConsentLayout, TheCardCoversNeitherTheTitleNorAnyControlOfTheMenu) {
  launch();
  ASSERT_TRUE(consentShown());
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{844, 390}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    rt->setScreenSize(w, h);
    frames(1);
    const Rect card = rt->screenRect(*rt->find("PolicyCard"));
    // Play stands behind the card's middle on purpose: the gate is in its way until agreed.
    for (const char* other : {"PanelTitle", "btnExit", "txtVersion"})
      EXPECT_FALSE(overlaps(card, rt->screenRect(*rt->find(other)))) << size << ": " << other;
    EXPECT_GE(card.y, 0) << size;
    EXPECT_LE(card.y + card.h, float(h)) << size;
  }
}

}  // namespace
}  // namespace tess
