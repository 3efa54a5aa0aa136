#include "engine/ui.h"

namespace tess {

void Button::click() {
  // Listeners may add listeners or destroy things: iterate over a copy.
  auto listeners = onClick;
  for (auto& fn : listeners)
    if (fn) fn();
}

}  // namespace tess
