#include "platform/icon_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/gl_util.h"

namespace tess {
namespace {

constexpr float kIconYaw = -35.f;   // degrees: the brick's front-left corner toward the viewer
constexpr float kIconPitch = 28.f;  // degrees down, so the top (studs) shows

// A camera looking at the mesh's bounds from the three-quarter direction, with an
// orthographic box that fits the bounds' corners.
ViewProjection iconCamera(const Aabb& bounds, Vec3& eye) {
  Quat rotation = glm::angleAxis(glm::radians(kIconYaw), Vec3(0, 1, 0)) *
                  glm::angleAxis(glm::radians(kIconPitch), Vec3(1, 0, 0));
  Vec3 center = bounds.center();
  float radius = std::max(glm::length(bounds.size()) * 0.5f, 1e-3f);
  eye = center - rotation * Vec3(0, 0, 1) * (radius * 3.f);
  ViewProjection vp = cameraMatrices({eye, rotation, 30.f, 0.1f, radius * 6.f}, 1.f);

  float extent = 1e-3f;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner{i & 1 ? bounds.max.x : bounds.min.x, i & 2 ? bounds.max.y : bounds.min.y,
                i & 4 ? bounds.max.z : bounds.min.z};
    Vec4 local = vp.view * Vec4(corner, 1);
    extent = std::max({extent, std::fabs(local.x), std::fabs(local.y)});
  }
  extent *= 1.06f;  // a little margin so antialiased edges are not clipped
  vp.projection = glm::ortho(-extent, extent, -extent, extent, 0.01f, radius * 6.f);
  return vp;
}

// A square RGBA picture at half the side, each pixel the mean of four.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& rgba, int side) {
  const int half = side / 2;
  std::vector<std::uint8_t> out(std::size_t(half) * std::size_t(half) * 4);
  auto at = [&](int x, int y, int c) { return int(rgba[(std::size_t(y) * side + x) * 4 + c]); };
  for (int y = 0; y < half; ++y) {
    for (int x = 0; x < half; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                  at(2 * x + 1, 2 * y + 1, c);
        out[(std::size_t(y) * half + x) * 4 + c] = std::uint8_t((sum + 2) / 4);
      }
    }
  }
  return out;
}

}  // namespace

IconCache::IconCache(MeshDrawer& drawer, int size) : drawer_(drawer), size_(size * 2) {
  // Drawn at twice the size without multisampling, smoothed by the mipmaps: a multisample
  // resolve costs a shader compile at start-up on software renderers.
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_, size_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

IconCache::~IconCache() {
  for (auto& [id, tex] : icons_) glDeleteTextures(1, &tex);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &depthBuffer_);
}

GLuint IconCache::icon(MeshId mesh, const MeshLibrary& meshes) {
  if (mesh == kNoMesh || mesh > meshes.size()) return 0;
  if (library_ != &meshes) {
    for (auto& [id, tex] : icons_) glDeleteTextures(1, &tex);
    icons_.clear();
    library_ = &meshes;
  }
  auto it = icons_.find(mesh);
  if (it != icons_.end()) return it->second;
  GLuint tex = render(mesh, meshes);
  icons_.emplace(mesh, tex);
  return tex;
}

GLuint IconCache::render(MeshId mesh, const MeshLibrary& meshes) {
  GLint previousFbo = 0, viewport[4] = {};
  GLfloat clear[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);

  GLuint tex = makeRgbaTexture(size_, size_, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Transparent white: filtered edges fade to white, not to a dark fringe.
  glClearColor(1, 1, 1, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Vec3 eye;
  ViewProjection camera = iconCamera(meshes.bounds(mesh), eye);
  Lighting lighting;
  lighting.toLight = glm::normalize(Vec3(-0.5f, 1.0f, -0.3f));
  drawer_.draw({DrawItem{mesh, Mat4(1), Color{1, 1, 1, 1}}}, meshes, camera, eye, lighting);

  // Mipmaps on the CPU: the driver's own mipmap generation compiles a shader on first use,
  // which on a software renderer costs more than all of this.
  std::vector<std::uint8_t> level(std::size_t(size_) * std::size_t(size_) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_, size_, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int side = size_;
  for (int mip = 1; side > 1; ++mip) {
    level = halve(level, side);
    side /= 2;
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);

  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFbo));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  return tex;
}

}  // namespace tess
