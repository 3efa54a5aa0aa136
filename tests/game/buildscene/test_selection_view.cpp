// The frame the renderer gets marks the selected brick, its insert included, and nothing
// else: a spawn, a second spawn and a tap move the mark with the selection.
#include <algorithm>

#include "build_fixture.h"

namespace tess {
namespace {

class SelectionView : public BuildScene {
 protected:
  // Items whose model matrix is this object's or one of its children's.
  static bool isPartOf(const DrawItem& item, const Object& brick) {
    if (item.model == brick.worldMatrix()) return true;
    return std::any_of(brick.children().begin(), brick.children().end(),
                       [&](const Object* c) { return item.model == c->worldMatrix(); });
  }
  // Checks that exactly the parts of `brick` (a body and every child) are marked.
  void expectOnlyMarked(const Object& brick) {
    FrameView view = rt.frameView();
    std::size_t marked = 0, parts = 0;
    for (const DrawItem& item : view.items) {
      bool part = isPartOf(item, brick);
      EXPECT_EQ(item.selected, part);
      marked += item.selected;
      parts += part;
    }
    EXPECT_EQ(marked, 1 + brick.children().size());
    EXPECT_EQ(marked, parts);
  }
};

TEST_F(SelectionView, TheMarkFollowsTheSelectedBrickAndItsInsert) {
  Object* first = spawn(1);
  ASSERT_TRUE(first);
  // Moved aside, so that the next spawn only deselects it and does not stand in front of it.
  for (int i = 0; i < 4; ++i) run("press ButtonRight");
  advance(0.5f);
  expectOnlyMarked(*first);

  Object* framed = spawn(kindNamed(" out"));
  ASSERT_TRUE(framed);
  ASSERT_FALSE(framed->children().empty());
  EXPECT_EQ(first->tag(), "Untagged");
  expectOnlyMarked(*framed);

  advance(2.5f);  // both frozen; a tap selects the first again
  run("tap \"" + first->name() + "\"");
  advance(0.2f);
  ASSERT_EQ(selected(), first);
  expectOnlyMarked(*first);
}

}  // namespace
}  // namespace tess
