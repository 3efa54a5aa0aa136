// The full-screen pass from the offscreen scene to the screen: thin dark edges where another
// item begins or the depth steps (a fold within one item is left to the lighting, so studs
// stay clean), contact darkening from creases in the depth buffer, and a glow around the
// selected item's pixels.
// Sky pixels pass through unchanged. Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include "engine/math.h"

namespace tess {

struct PostSettings {
  float edge = 0.32f;                  // share of the colour an edge takes away
  float edgeFadeStart = 35;            // view distance where edges start to fade out ...
  float edgeFadeEnd = 90;              // ... and are gone (far studs would turn into noise)
  float contact = 0.35f;               // strength of contact darkening (high quality only)
  float contactRadius = 0.45f;         // world units around a pixel that count as contact
  Vec3 highlight{1.0f, 0.55f, 0.08f};  // the selection's halo
  float nearPlane = 0.3f, farPlane = 1000;
  float focalPixels = 600;  // pixels per unit of height at view distance 1
  Vec4 selectBox{0};        // uv rect (x0, y0, x1, y1) holding the selected pixels; empty: none
};

class PostPass {
 public:
  PostPass();
  ~PostPass();
  PostPass(const PostPass&) = delete;
  PostPass& operator=(const PostPass&) = delete;

  bool ok() const { return program_ != 0; }
  // Draws over the bound framebuffer's whole viewport.
  void draw(GLuint color, GLuint surface, GLuint depth, int width, int height,
            const PostSettings& settings);

 private:
  GLuint program_ = 0, vao_ = 0;
  GLint uColor_ = -1, uSurface_ = -1, uDepth_ = -1, uTexel_ = -1, uNearFar_ = -1, uFocal_ = -1,
        uEdge_ = -1, uContact_ = -1, uSelectBox_ = -1, uHighlight_ = -1, uGlow_ = -1;
};

}  // namespace tess
