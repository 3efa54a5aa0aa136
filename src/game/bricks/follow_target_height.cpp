#include "game/bricks/follow_target_height.h"

#include <cmath>

#include "engine/runtime.h"

namespace tess {

void FollowTargetHeight::onUpdate() {
  Object* t = target.get();
  if (!t) return;
  Vec3 p = object().position();
  float goal = t->position().y - baseHeight;
  // Exponential approach: smooth at any frame rate, never overshoots.
  float k = 1.f - std::exp(-speed * runtime().deltaTime());
  float y = p.y + (goal - p.y) * k;
  if (std::fabs(goal - y) < 1e-4f) y = goal;
  if (y != p.y) object().setPosition({p.x, y, p.z});
}

}  // namespace tess
