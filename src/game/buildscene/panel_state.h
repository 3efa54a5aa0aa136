// A panel is open while its object is active; a missing panel counts as closed.
#pragma once

#include "engine/object.h"

namespace tess {

inline bool panelOpen(const Handle& panel) {
  const Object* o = panel.get();
  return o && o->activeSelf();
}

inline void setPanelOpen(const Handle& panel, bool open) {
  if (Object* o = panel.get()) o->setActive(open);
}

}  // namespace tess
