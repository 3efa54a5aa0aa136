/*
 * Turns the scene's colour, surface and depth textures into the final image with one full-screen
 * triangle. The constructor builds the program and looks up its uniforms once; draw() then binds
 * the three textures, uploads the settings and draws into whatever framebuffer and viewport the
 * caller has set. In the shader, edges and contact darkening come from depth and the surface
 * record, and the glow is laid over them last. If the program can't be built, draw() does nothing.
 */
#include "platform/post_pass.h"

#include <algorithm>

#include "platform/gl_util.h"

namespace tess {
namespace {

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence corners (-1,-1), (3,-1) and (-1,3).
// The triangle overshoots the screen so that vUv runs from 0 to 1 across the visible part.
constexpr const char* kVertexShader = R"(
out vec2 vUv;
void main() {
  // One triangle over the screen, no vertex buffer.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uSurface;
uniform highp sampler2D uDepth;
uniform vec2 uTexel;
uniform vec2 uNearFar;
uniform float uFocal;
uniform vec4 uEdge;     // strength, fade start, fade end, -
uniform vec2 uContact;  // strength, radius
uniform vec4 uSelectBox;
uniform vec3 uHighlight;
uniform float uGlow;    // glow ring radius in pixels
out vec4 fragColor;

// 1 / view distance: affine across a plane on screen, so creases show as second differences.
float inverseDistance(vec2 uv) {
  float z = 2.0 * textureLod(uDepth, uv, 0.0).r - 1.0;
  float n = uNearFar.x, f = uNearFar.y;
  return (f + n - z * (f - n)) / (2.0 * n * f);
}

float edgeAt(vec4 s0, float w0) {
  float edge = 0.0;
  const vec2 dirs[4] = vec2[4](vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(-1.0, 0.0), vec2(0.0, -1.0));
  for (int i = 0; i < 4; ++i) {
    vec2 uv = vUv + dirs[i] * uTexel;
    vec4 s = textureLod(uSurface, uv, 0.0);
    float w = inverseDistance(uv);
    bool nearer = w0 > w * 1.002;  // this pixel is in front: the line goes on this side
    bool firstSide = i < 2;        // level pairs draw one line, on one side
    bool otherItem = abs(s.b - s0.b) > 0.002;
    bool step = abs(w - w0) > 0.03 * w0;
    if ((otherItem || step) && (nearer || (firstSide && !step))) edge = 1.0;
  }
  return edge;
}

float contactAt(float w0) {
  float r = clamp(uContact.y * uFocal * w0, 2.0, 48.0);
  const vec2 dirs[4] = vec2[4](vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.7071, 0.7071),
                               vec2(0.7071, -0.7071));
  float occlusion = 0.0;
  for (int i = 0; i < 4; ++i) {
    for (int k = 1; k <= 2; ++k) {
      vec2 o = dirs[i] * r * (k == 1 ? 0.45 : 1.0) * uTexel;
      float a = inverseDistance(vUv + o), b = inverseDistance(vUv - o);
      float crease = (a + b - 2.0 * w0) / w0;  // > 0: both sides come forward, a hollow
      float jump = max(abs(a - w0), abs(b - w0)) / w0;
      occlusion += clamp(crease * 8.0, 0.0, 1.0) * (1.0 - smoothstep(0.2, 0.4, jump));
    }
  }
  return occlusion / 8.0;
}

// Selected pixels nearby: x within half the ring, y within the whole ring.
vec2 glowAt(float here) {
  if (here > 0.5) return vec2(0.0);
  vec2 glow = vec2(0.0);
  for (int i = 0; i < 8; ++i) {
    float a = float(i) * 0.7853982;
    vec2 d = vec2(cos(a), sin(a)) * uTexel * uGlow;
    glow.x = max(glow.x, textureLod(uSurface, vUv + d * 0.5, 0.0).a);
    glow.y = max(glow.y, textureLod(uSurface, vUv + d, 0.0).a);
  }
  return glow;
}

void main() {
  vec3 color = textureLod(uColor, vUv, 0.0).rgb;
  float depth = textureLod(uDepth, vUv, 0.0).r;
  vec4 s0 = textureLod(uSurface, vUv, 0.0);
  if (depth < 1.0) {
    float w0 = inverseDistance(vUv);
    float fade = 1.0 - smoothstep(uEdge.y, uEdge.z, 1.0 / w0);
    color *= 1.0 - uEdge.x * fade * edgeAt(s0, w0);
    if (uContact.x > 0.0) color *= 1.0 - uContact.x * contactAt(w0);
  }
  if (all(greaterThanEqual(vUv, uSelectBox.xy)) && all(lessThanEqual(vUv, uSelectBox.zw))) {
    // A light core hugging the silhouette inside a coloured halo: seen on any brick colour.
    vec2 glow = glowAt(s0.a);
    color = mix(color, uHighlight, max(0.9 * glow.x, 0.6 * glow.y));
    color = mix(color, vec3(1.0), 0.65 * glow.x);
  }
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace

PostPass::PostPass() {
  program_ = buildProgram(kVertexShader, kFragmentShader);
  // On failure the locations stay -1 and vao_ stays 0, which the destructor skips.
  if (!program_) return;
  uColor_ = glGetUniformLocation(program_, "uColor");
  uSurface_ = glGetUniformLocation(program_, "uSurface");
  uDepth_ = glGetUniformLocation(program_, "uDepth");
  uTexel_ = glGetUniformLocation(program_, "uTexel");
  uNearFar_ = glGetUniformLocation(program_, "uNearFar");
  uFocal_ = glGetUniformLocation(program_, "uFocal");
  uEdge_ = glGetUniformLocation(program_, "uEdge");
  uContact_ = glGetUniformLocation(program_, "uContact");
  uSelectBox_ = glGetUniformLocation(program_, "uSelectBox");
  uHighlight_ = glGetUniformLocation(program_, "uHighlight");
  uGlow_ = glGetUniformLocation(program_, "uGlow");
  glGenVertexArrays(1, &vao_);
}

PostPass::~PostPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void PostPass::draw(GLuint color, GLuint surface, GLuint depth, int width, int height,
                    const PostSettings& s) {
  if (!ok()) return;
  glUseProgram(program_);
  // The array order sets the texture units, and must match the 0, 1 and 2 given to the samplers
  // below.
  const GLuint textures[] = {color, surface, depth};
  for (int unit = 0; unit < 3; ++unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, textures[unit]);
  }
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(uColor_, 0);
  glUniform1i(uSurface_, 1);
  glUniform1i(uDepth_, 2);
  // One texel in uv, so shader offsets count in pixels; width and height must be above zero.
  glUniform2f(uTexel_, 1.f / float(width), 1.f / float(height));
  glUniform2f(uNearFar_, s.nearPlane, s.farPlane);
  glUniform1f(uFocal_, s.focalPixels);
  glUniform4f(uEdge_, s.edge, s.edgeFadeStart, s.edgeFadeEnd, 0);
  glUniform2f(uContact_, s.contact, s.contactRadius);
  glUniform4f(uSelectBox_, s.selectBox.x, s.selectBox.y, s.selectBox.z, s.selectBox.w);
  glUniform3f(uHighlight_, s.highlight.x, s.highlight.y, s.highlight.z);
  // A ring a few pixels wide on any screen: thicker on large drawables.
  glUniform1f(uGlow_, std::max(3.f, float(height) / 160.f));
  // These stay off after the call: a later pass that needs one must enable it itself.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // A core profile refuses to draw without a bound vertex array, even when no attributes are read.
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  // Counting down leaves unit 0 active, and the textures are unbound before a later frame renders
  // into them.
  for (int unit = 2; unit >= 0; --unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

}  // namespace tess
