/*
 * Hands out the kind table and pointers to its rows; a number is range-checked before it becomes
 * an index, a name is searched linearly.
 */
#include "game/bricks/brick_kinds.h"

namespace tess {

std::span<const BrickKind> brickKinds() { return brick_rows::kTable; }

const BrickKind* findBrickKind(int kind) {
  if (kind < 1 || kind > kBrickKinds) return nullptr;
  return &brick_rows::kTable[std::size_t(kind - 1)];
}

const BrickKind* findBrickKindByName(std::string_view templateName) {
  for (const BrickKind& k : brick_rows::kTable)
    if (k.templateName == templateName) return &k;
  return nullptr;
}

}  // namespace tess
