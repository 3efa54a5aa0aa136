/*
 * Looks up component operations in a two-level table, first by type name and then by operation
 * name. Adding a pair again replaces its callable, and integer arguments may span the whole range
 * of int.
 */
#include "engine/operations.h"

#include <limits>

#include "engine/number_reader.h"

namespace tess {

Operations& Operations::global() {
  static Operations ops;
  return ops;
}

void Operations::add(const std::string& type, const std::string& op, Fn fn) {
  ops_[type][op] = std::move(fn);
}

// Gives null when either name is unknown; the pointer leads into the table itself.
const Operations::Fn* Operations::find(const std::string& type, const std::string& op) const {
  auto t = ops_.find(type);
  if (t == ops_.end()) return nullptr;
  auto o = t->second.find(op);
  return o == t->second.end() ? nullptr : &o->second;
}

std::optional<int> Operations::parseInt(const std::string& s) {
  return readInt(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

}  // namespace tess
