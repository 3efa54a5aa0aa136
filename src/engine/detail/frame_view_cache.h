// The frame view's draw list, kept between frames: the list of renderers follows the type
// index (rebuilt only when renderers come or go), and an item's matrix is recomputed only
// when its object moved (by code or by physics).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object.h"
#include "engine/render_view.h"

namespace tess {
class Renderer;
}

namespace tess::detail {

struct RuntimeCore;

class FrameViewCache {
 public:
  void renderersChanged() { stale_ = true; }
  FrameView build(const RuntimeCore& core);

 private:
  struct Entry {
    ComponentRef<Renderer> renderer;
    std::uint64_t version = 0;  // the object's pose version the matrix was made at
    // The model matrix without its last row, which is always 0 0 0 1: a quarter less to keep
    // for each of thousands of bricks.
    glm::mat4x3 model{1};
  };
  std::vector<Entry> entries_;
  bool stale_ = true;
};

}  // namespace tess::detail
