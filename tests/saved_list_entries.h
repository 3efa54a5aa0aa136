// The entries standing in the save panel's list now, top first: the list as a player reads
// it, from the UI alone (the suite's tests and the fuzz targets check the list against it).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/runtime.h"
#include "engine/tags.h"

namespace tess {

inline std::vector<Object*> standingListEntries(const Runtime& rt) {
  std::vector<Object*> out;
  for (Object* o : rt.findAllWithTag(tags::kSavedEntry))
    if (!o->destroyRequested()) out.push_back(o);
  std::sort(out.begin(), out.end(),
            [](Object* a, Object* b) { return a->localPosition().y > b->localPosition().y; });
  return out;
}

}  // namespace tess
