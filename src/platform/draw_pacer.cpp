/*
 * Counts triangles as they are drawn and puts a GL fence after each full slice. A caller sizes its
 * instanced calls with instancesPerCall, calls makeRoom before each draw and drew after it; both
 * share one running count.
 */
#include "platform/draw_pacer.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tess {
namespace {

constexpr GLuint64 kForever = ~GLuint64(0);  // nanoseconds

}  // namespace

bool DrawPacer::softwareDriver() {
  // One driver per process: read once.
  static const bool software = [] {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
      if (renderer.find(cpu) != std::string_view::npos) return true;
    }
    return false;
  }();
  return software;
}

DrawPacer::DrawPacer() : active_(softwareDriver()) {}

DrawPacer::~DrawPacer() {
  if (previous_) glDeleteSync(previous_);
}

void DrawPacer::makeRoom(std::int64_t triangles) {
  // With 30000 triangles waiting, a draw of 15000 closes the slice first. The test for an empty
  // slice avoids a pointless fence before one oversized draw.
  if (active_ && inSlice_ > 0 && inSlice_ + triangles > kSliceTriangles) closeSlice();
}

std::int64_t DrawPacer::instancesPerCall(std::int64_t trianglesPerInstance) const {
  if (!active_) return INT64_MAX;
  // 12 triangles per instance allow 3333 instances. The inner maximum prevents division by zero,
  // the outer one keeps a huge mesh drawable.
  return std::max<std::int64_t>(kSliceTriangles / std::max<std::int64_t>(trianglesPerInstance, 1),
                                1);
}

void DrawPacer::drew(std::int64_t triangles) {
  inSlice_ += triangles;
  if (active_ && inSlice_ >= kSliceTriangles) closeSlice();
}

void DrawPacer::closeSlice() {
  inSlice_ = 0;
  // The slice before this one is done before this one goes: two in flight at most.
  if (previous_) {
    glClientWaitSync(previous_, GL_SYNC_FLUSH_COMMANDS_BIT, kForever);
    glDeleteSync(previous_);
  }
  previous_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
}

}  // namespace tess
