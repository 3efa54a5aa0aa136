#include "platform/draw_pacer.h"

#include <algorithm>

namespace tess {

DrawPacer::~DrawPacer() {
  if (previous_) glDeleteSync(previous_);
}

void DrawPacer::makeRoom(std::int64_t triangles) {
  if (inSlice_ > 0 && inSlice_ + triangles > kSliceTriangles) closeSlice();
}

std::int64_t DrawPacer::instancesPerCall(std::int64_t trianglesPerInstance) {
  return std::max<std::int64_t>(kSliceTriangles / std::max<std::int64_t>(trianglesPerInstance, 1), 1);
}

void DrawPacer::drew(std::int64_t triangles) {
  inSlice_ += triangles;
  if (inSlice_ >= kSliceTriangles) closeSlice();
}

void DrawPacer::closeSlice() {
  inSlice_ = 0;
  // The slice before this one is done before this one goes: two in flight at most.
  if (previous_) {
    glClientWaitSync(previous_, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(previous_);
  }
  previous_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
}

}  // namespace tess
