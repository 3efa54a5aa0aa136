// Keeps what a software driver holds at once small. Such a driver bins every triangle of a
// frame before it rasterizes any, and keeps a binned scene's memory until the scene is used
// again: one huge pass costs memory in proportion to the build. The pacer hands the driver
// the work in slices of a bounded triangle count, at most two slices in flight (one being
// rasterized while the next is binned), so memory stays bounded and binning overlaps
// rasterization. On a GPU it does nothing: flushes in mid-pass would cost a tiling GPU its
// tile memory. Needs a current GL context.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace tess {

class DrawPacer {
 public:
  static constexpr std::int64_t kSliceTriangles = 40000;

  DrawPacer();
  ~DrawPacer();
  DrawPacer(const DrawPacer&) = delete;
  DrawPacer& operator=(const DrawPacer&) = delete;

  // The context's driver rasterizes on the CPU (by its renderer string): the pacer works.
  static bool softwareDriver();

  // Before a draw of `triangles`: closes the current slice when the draw would overflow it, so
  // that a draw is split only when it alone is larger than a slice.
  void makeRoom(std::int64_t triangles);
  // The most instances one call may draw (at least one).
  std::int64_t instancesPerCall(std::int64_t trianglesPerInstance) const;
  // After each draw: closes the slice when it is full.
  void drew(std::int64_t triangles);

 private:
  void closeSlice();

  bool active_;
  std::int64_t inSlice_ = 0;
  GLsync previous_ = nullptr;  // the end of the slice before the one being filled
};

}  // namespace tess
