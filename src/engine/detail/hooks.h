// Calling components' hooks: each call inside a guard, so one failing component does not
// take the game down, and each walk over an object's components stops once the object (or
// the other party of the event) is gone.
#pragma once

#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/object.h"

namespace tess::detail {

template <class F>
void guarded(Log& log, const Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log.write(std::string(c.typeName()) + "." + hook + " failed: " + e.what());
  } catch (...) {
    log.write(std::string(c.typeName()) + "." + hook + " failed");
  }
}

// Calls f(component) on every created component of `o`, in order, while `o` and `other`
// (when given) still exist.
template <class F>
void forEachCreated(Log& log, Object& o, const char* hook, F&& f, const Handle* other = nullptr) {
  Handle self(&o);
  const auto& components = o.components();
  for (std::size_t k = 0; k < components.size(); ++k) {
    if (!self.get() || (other && !other->get())) return;
    Component& c = *components[k];
    if (c.created()) guarded(log, c, hook, [&] { f(c); });
  }
}

}  // namespace tess::detail
