/*
 * Owns two framebuffers of the same size: one whose attachments are textures, and an optional
 * multisampled one made of renderbuffers. A frame calls ensure(), then bindForDrawing(), then
 * resolve(), after which the textures can be read. Without multisampling, drawing goes straight
 * into the textures and resolve() has nothing to copy.
 */
#include "platform/scene_target.h"

#include "platform/gl_util.h"

namespace tess {
namespace {

// Nearest: the post pass reads exact texels, and depth textures filter only by compare.
GLuint makeTexture(GLenum internal, GLenum format, GLenum type, int w, int h) {
  return makeTexture2D(internal, format, type, w, h, nullptr, GL_NEAREST);
}

GLuint makeRenderbuffer(GLenum internal, int w, int h, int samples) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return rb;
}

constexpr GLenum kBoth[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
// GL_NONE in slot 1 drops the shader's second output, so the surface record keeps what was drawn
// before.
constexpr GLenum kColorOnly[] = {GL_COLOR_ATTACHMENT0, GL_NONE};

}  // namespace

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release() {
  // GL ignores the name 0 when deleting, so this also works on a target that was never built or
  // only partly built.
  GLuint fbos[] = {resolveFbo_, multisampleFbo_};
  GLuint textures[] = {colorTex_, surfaceTex_, depthTex_};
  GLuint rbs[] = {colorRb_, surfaceRb_, depthRb_};
  glDeleteFramebuffers(2, fbos);
  glDeleteTextures(3, textures);
  glDeleteRenderbuffers(3, rbs);
  resolveFbo_ = multisampleFbo_ = colorTex_ = surfaceTex_ = depthTex_ = 0;
  colorRb_ = surfaceRb_ = depthRb_ = 0;
  ok_ = false;
}

bool SceneTarget::ensure(int width, int height, int samples) {
  // One sample counts as none, so 0 and 1 share the same buffers and don't cause a rebuild.
  if (samples < 2) samples = 0;
  // After a failed build ok_ is false, so the next call tries again even at the same size.
  if (ok_ && width == width_ && height == height_ && samples == samples_) return true;
  release();
  width_ = width;
  height_ = height;
  samples_ = samples;
  // Read after release(), because deleting a bound framebuffer resets the binding to 0; reading
  // earlier could restore a deleted name.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

  colorTex_ = makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
  surfaceTex_ = makeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height);
  depthTex_ = makeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width, height);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, surfaceTex_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
  glDrawBuffers(2, kBoth);
  ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // A failure in here leaves ok_ true, since the texture framebuffer is already complete. samples_
  // keeps the requested count, so later calls with that count don't retry.
  if (ok_ && samples_) {
    colorRb_ = makeRenderbuffer(GL_RGBA8, width, height, samples_);
    surfaceRb_ = makeRenderbuffer(GL_RGBA8, width, height, samples_);
    depthRb_ = makeRenderbuffer(GL_DEPTH_COMPONENT24, width, height, samples_);
    glGenFramebuffers(1, &multisampleFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_RENDERBUFFER, surfaceRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    glDrawBuffers(2, kBoth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // No multisampled target here: draw straight into the textures instead.
      glDeleteFramebuffers(1, &multisampleFbo_);
      GLuint rbs[] = {colorRb_, surfaceRb_, depthRb_};
      glDeleteRenderbuffers(3, rbs);
      multisampleFbo_ = colorRb_ = surfaceRb_ = depthRb_ = 0;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  return ok_;
}

void SceneTarget::bindForDrawing(bool withSurface) {
  // A zero multisampleFbo_ means there is no multisampling, whether unasked for or refused by the
  // driver.
  glBindFramebuffer(GL_FRAMEBUFFER, multisampleFbo_ ? multisampleFbo_ : resolveFbo_);
  glDrawBuffers(2, withSurface ? kBoth : kColorOnly);
}

void SceneTarget::resolve() {
  if (!multisampleFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // A blit writes every draw buffer: one attachment at a time.
  for (GLenum attachment : kBoth) {
    glReadBuffer(attachment);
    // Slot i may hold only attachment i or GL_NONE, so the second pass uses {GL_NONE,
    // GL_COLOR_ATTACHMENT1}.
    GLenum draw[] = {attachment == GL_COLOR_ATTACHMENT0 ? attachment : GL_NONE,
                     attachment == GL_COLOR_ATTACHMENT1 ? attachment : GL_NONE};
    glDrawBuffers(2, draw);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  // Depth blits accept only GL_NEAREST, and a multisampled source needs equal rectangles, hence
  // the unscaled copy.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glDrawBuffers(2, kBoth);
  // Leaves framebuffer 0 bound, while the early return above leaves the binding alone, so the
  // caller must bind its own target next.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace tess
