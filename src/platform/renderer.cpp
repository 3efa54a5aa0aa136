#include "platform/renderer.h"

#include <algorithm>
#include <cmath>

namespace tess {
namespace {

constexpr float kFogStart = 60;  // beyond the far corner of the plate, seen from the camera

}  // namespace

SceneRenderer::SceneRenderer(int samples) : samples_(samples) {}

void SceneRenderer::setSeamless(std::vector<MeshId> meshes) {
  seamless_ = std::move(meshes);
  refreshSeamless();
}

void SceneRenderer::setStuds(StudDrawing drawing) {
  studMeshes_.clear();
  for (const StudDrawing::Level& level : drawing.levels) studMeshes_.push_back(level.mesh);
  bodies_.clear();
  for (const StudLayout& l : drawing.layouts) bodies_.emplace_back(l.mesh, l.body);
  studs_.configure(std::move(drawing));
  refreshSeamless();
}

// A seamless mesh's items are drawn as its body: that is seamless too.
void SceneRenderer::refreshSeamless() {
  seamlessDrawn_ = seamless_;
  for (const auto& [mesh, body] : bodies_) {
    if (std::find(seamless_.begin(), seamless_.end(), mesh) != seamless_.end())
      seamlessDrawn_.push_back(body);
  }
}

Vec4 SceneRenderer::selectedBox(const FrameView& frame, const MeshLibrary& meshes,
                                const Mat4& viewProj) const {
  Vec2 lo(1e9f), hi(-1e9f);
  for (const DrawItem& item : frame.items) {
    if (!item.selected || item.mesh == kNoMesh || item.mesh > meshes.size()) continue;
    const Aabb& b = meshes.bounds(item.mesh);
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
             (corner & 4) ? b.max.z : b.min.z);
      Vec4 clip = viewProj * item.model * Vec4(p, 1);
      if (clip.w <= 1e-4f) return {0, 0, 1, 1};  // reaches behind the eye: anywhere
      Vec2 uv = (Vec2(clip) / clip.w) * 0.5f + 0.5f;
      lo = glm::min(lo, uv);
      hi = glm::max(hi, uv);
    }
  }
  if (lo.x > hi.x) return {2, 2, -1, -1};  // nothing selected: an empty box
  const Vec2 margin(0.03f);                // the glow reaches past the silhouette
  return {lo.x - margin.x, lo.y - margin.y, hi.x + margin.x, hi.y + margin.y};
}

void SceneRenderer::draw(const FrameView& frame, const MeshLibrary& meshes, int width, int height) {
  stats_ = {};
  GLint screen = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, std::max(width, 0), std::max(height, 0));
  glClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1.f);  // the sky is always opaque
  if (!frame.hasCamera || frame.items.empty() || width <= 0 || height <= 0) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  const bool offscreen = target_.ensure(width, height, samples_);
  if (!offscreen) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Far bricks fade into the sky instead of ending at a hard line.
  Lighting lighting = lighting_;
  lighting.fogColor = frame.sky;
  lighting.fogStart = std::min(frame.camera.farPlane * 0.06f, kFogStart);
  lighting.fogEnd = frame.camera.farPlane * 0.6f;
  ViewProjection camera = cameraMatrices(frame.camera, float(width) / float(height));
  studs_.expand(frame.items, frame.camera.position, studCopies_);
  stats_.studsDrawn = studs_.visibleStuds();
  stats_.studsCovered = studs_.coveredStuds();
  DrawOptions options{.seamless = seamlessDrawn_,
                      .substitutes = &studs_.bodies(),
                      .copies = &studCopies_,
                      .tinted = horizon_};
  const Color& s = frame.sky;
  // A darker, greyer sky: the ground still takes the colour of the sky theme.
  options.tint = {s.r * 0.62f + 0.12f, s.g * 0.62f + 0.13f, s.b * 0.62f + 0.1f, 1};
  // What lies wholly outside the view costs no vertex work (the shadow map still sees it).
  const ViewFrustum view(camera.projection * camera.view);
  options.visibleIn = &view;
  drawer_.prepare(frame.items, meshes, options);
  std::vector<MeshId> notCasting = shadowless_;
  notCasting.push_back(horizon_);
  notCasting.insert(notCasting.end(), studMeshes_.begin(), studMeshes_.end());

  const bool high = quality_ == RenderQuality::High;
  if (high) {
    ShadowPass::Result r = shadows_.update(frame.items, studs_.bodies(), meshes, notCasting,
                                           studs_.changedAt(), studs_.expansions(), lighting);
    stats_.shadowRedrawn = r.stillRedrawn;
    stats_.shadowDrawCalls = r.drawCalls;
    stats_.shadowTriangles = r.triangles;
    stats_.movingShadowCasters = r.moving;
  } else {
    shadows_.invalidate();  // drawn again when high quality comes back
  }

  if (!offscreen) {
    // No offscreen target on this driver: the lit scene straight to the screen, without the
    // post pass's edges and halo, rather than no scene at all.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
    glViewport(0, 0, width, height);
    DrawStats direct = drawer_.drawPrepared(camera, frame.camera.position, lighting);
    stats_.drawCalls = direct.drawCalls;
    stats_.triangles = direct.triangles;
    return;
  }
  target_.bindForDrawing();
  glViewport(0, 0, width, height);
  // Surface record cleared to "nothing": no item, not selected.
  const GLfloat sky[] = {frame.sky.r, frame.sky.g, frame.sky.b, 1.f}, none[] = {0, 0, 0, 0};
  glClearBufferfv(GL_COLOR, 0, sky);
  glClearBufferfv(GL_COLOR, 1, none);
  const GLfloat farthest = 1.f;
  glClearBufferfv(GL_DEPTH, 0, &farthest);
  DrawStats opaque = drawer_.drawPrepared(camera, frame.camera.position, lighting, true, false);
  DrawStats blended;
  if (drawer_.anyTranslucent()) {
    target_.bindForDrawing(false);  // glass shows what is behind it in the surface record
    blended = drawer_.drawPrepared(camera, frame.camera.position, lighting, false, true);
  }
  stats_.drawCalls = opaque.drawCalls + blended.drawCalls;
  stats_.triangles = opaque.triangles + blended.triangles;
  target_.resolve();

  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
  glViewport(0, 0, width, height);
  PostSettings post = postSettings_;
  if (!high) post.contact = 0;
  post.nearPlane = frame.camera.nearPlane;
  post.farPlane = frame.camera.farPlane;
  post.focalPixels =
      0.5f * float(height) /
      std::tan(glm::radians(verticalFov(frame.camera, float(width) / float(height))) * 0.5f);
  post.selectBox = selectedBox(frame, meshes, camera.projection * camera.view);
  post_.draw(target_.colorTexture(), target_.surfaceTexture(), target_.depthTexture(), width,
             height, post);
  stats_.postDrawCalls = 1;
}

}  // namespace tess
