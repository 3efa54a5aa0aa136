// The mesh pass's shaders and the attribute locations they fix: per vertex the position and
// normal, per instance three model rows, the colour and the marks.
#pragma once

#include <epoxy/gl.h>

namespace tess::mesh_shaders {

// These must equal the layout(location) numbers written out in kVertexShader. kModelRows covers 2,
// 3 and 4, and MeshDrawer enables kModelRows to kMark in one loop, so the instance attributes have
// to stay consecutive.
inline constexpr GLuint kPosition = 0, kNormal = 1, kModelRows = 2, kColor = 5, kMark = 6;
// Two different units, because both shadow samplers can be read in one fragment.
inline constexpr GLint kShadowUnit = 3, kMovingShadowUnit = 4;

// The mat4 constructor takes columns, so the rows are passed as columns and transposed. The
// cofactor matrix keeps normals perpendicular: stretched by 2 along x, (1, 1, 0) becomes (1, 2,
// 0). It flips sign under a mirroring matrix, which handedness undoes. The normal leaves here
// without unit length.
inline constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;  // the model matrix's first three rows
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec2 aMark;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
flat out vec2 vMark;
void main() {
  mat4 model = transpose(mat4(aModel0, aModel1, aModel2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(aPosition, 1.0);
  // Cofactor matrix: the normal transform without an inverse, right under any scale.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handedness = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vWorld = world.xyz;
  vNormal = handedness * (cofactor * aNormal);
  vColor = aColor;
  vMark = aMark;
  gl_Position = uViewProj * world;
}
)";

// Colours are squared on entry and rooted on exit, so a total light of 1 returns the item's colour
// unchanged; fog is mixed in after the root, in the items' own colour space. directLight() gives 1
// for fully lit, also outside the map; at strength 0.85 full shadow leaves 0.15. Taking the darker
// of the two maps avoids counting overlapping shadows twice. packNormal() sends +y to (0.5, 0.5)
// and -y to (1, 1). The outline id is divided by 255 so that an 8-bit channel holds it exactly.
inline constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
flat in vec2 vMark;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uSpecular;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform highp sampler2DShadow uShadowMap;
uniform highp sampler2DShadow uShadowMoving;
uniform mat4 uShadowViewProj;
uniform vec4 uShadow;  // texel, strength, on, moving map on
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 fragSurface;

// Four bilinear compares a texel apart: soft edges at the cost of four lookups.
float lit(highp sampler2DShadow map, vec3 c) {
  float t = uShadow.x * 0.75;
  return 0.25 * (textureLod(map, c + vec3(-t, -t, 0.0), 0.0) +
                 textureLod(map, c + vec3(t, -t, 0.0), 0.0) +
                 textureLod(map, c + vec3(-t, t, 0.0), 0.0) +
                 textureLod(map, c + vec3(t, t, 0.0), 0.0));
}

float directLight(vec3 n) {
  if (uShadow.z < 0.5) return 1.0;
  vec4 s = uShadowViewProj * vec4(vWorld + n * 0.03, 1.0);
  vec3 c = s.xyz / s.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float light = lit(uShadowMap, c);
  if (uShadow.w > 0.5) light = min(light, lit(uShadowMoving, c));
  return 1.0 - uShadow.y * (1.0 - light);
}

// The normal folded onto an octahedron around +y: two bytes keep flat faces apart.
vec2 packNormal(vec3 n) {
  n /= abs(n.x) + abs(n.y) + abs(n.z);
  vec2 e = n.xz;
  if (n.y < 0.0) e = (1.0 - abs(n.zx)) * vec2(n.x >= 0.0 ? 1.0 : -1.0, n.z >= 0.0 ? 1.0 : -1.0);
  return e * 0.5 + 0.5;
}

void main() {
  vec3 n = normalize(vNormal);
  // Light in (roughly) linear space so the falloff stays soft; gamma 2 is close enough.
  vec3 base = vColor.rgb * vColor.rgb;
  const float wrap = 0.3;
  float light = directLight(n);
  float diffuse = clamp((dot(n, uToLight) + wrap) / (1.0 + wrap), 0.0, 1.0) * light;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
  vec3 toEye = normalize(uEye - vWorld);
  float highlight = pow(max(dot(n, normalize(uToLight + toEye)), 0.0), 40.0) * uSpecular * light;
  vec3 color = sqrt(base * (ambient + diffuse * uLightColor) + vec3(highlight));
  if (uFog.y > uFog.x)
    color = mix(color, uFogColor, smoothstep(uFog.x, uFog.y, distance(uEye, vWorld)));
  fragColor = vec4(color, vColor.a);
  fragSurface = vec4(packNormal(n), vMark.x / 255.0, vMark.y);
}
)";

// Writes no colour; the rasterizer's own depth value is all that a shadow map needs.
inline constexpr const char* kDepthFragmentShader = R"(
void main() {}
)";

}  // namespace tess::mesh_shaders
