// The whole scene as the `dump` command writes it, one record per object, sorted: two
// scenes with the same objects in the same states compare equal whatever order their
// objects were made in (a brick brought back by undo is made anew).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/automation.h"
#include "engine/runtime.h"
#include "game/bricks/tap_shield.h"

namespace tess {

inline std::vector<std::string> scenePicture(Runtime& rt, const Automation& automation) {
  std::vector<std::string> records;
  // A tap shield's catchers are laid when its panel first shows: UI bookkeeping, not scene.
  auto catcher = [](const Object& o) {
    const Object* p = o.parent();
    return p && p->get<TapShield>() && o.name() == p->name() + "Gap";
  };
  for (Object* o : rt.allIncludingInactive())
    if (!o->destroyRequested() && !catcher(*o)) records.push_back(automation.record(*o));
  std::sort(records.begin(), records.end());
  return records;
}

// The first record that differs, for a readable failure.
inline std::string firstDifference(const std::vector<std::string>& a,
                                   const std::vector<std::string>& b) {
  std::vector<std::string> onlyA, onlyB;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
  return "expected only: " + (onlyA.empty() ? std::string("-") : onlyA.front()) +
         "\nactual only:   " + (onlyB.empty() ? std::string("-") : onlyB.front());
}

}  // namespace tess
