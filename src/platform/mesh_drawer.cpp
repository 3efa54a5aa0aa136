/*
 * Turns a list of draw items into instanced GL draws. prepare() comes first: it assigns the
 * drawable items to groups by mesh and translucency, uploads meshes not seen before, and writes
 * one Instance per grouped item into a single buffer, each group owning a contiguous range.
 * drawDepth() and drawPrepared() then walk the groups and can run repeatedly on the same upload,
 * until the next prepare() replaces it. Groups, instance count and mesh cache are the state shared
 * between these steps, and the cache is tied to one MeshLibrary at a time.
 */
#include "platform/mesh_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/box_shape.h"
#include "platform/gl_util.h"
#include "platform/mesh_shaders.h"

namespace tess {
namespace {

using namespace mesh_shaders;

std::uint8_t unorm8(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

constexpr std::uint32_t kLeftOut = 0xFFFFFFFFu;  // an item in no group

// The lowest bit holds translucency and the rest the mesh id, so mesh 3 gives 6 when opaque and 7
// when translucent. One mesh can thus have two groups. The id is widened before the shift so that
// its top bit is not shifted out of a narrower MeshId.
std::uint64_t groupKey(MeshId mesh, bool translucent) {
  return (std::uint64_t(mesh) << 1) | (translucent ? 1u : 0u);
}

}  // namespace

MeshDrawer::MeshDrawer(bool depthOnly) : depthOnly_(depthOnly) {
  // A depth-only drawer leaves program_ at 0; ok() then judges it by the depth program, which is
  // therefore built at once instead of on the first drawDepth().
  if (depthOnly_) {
    buildDepthProgram();
    glGenBuffers(1, &instanceBuffer_);
    return;
  }
  program_ = buildProgram(kVertexShader, kFragmentShader);
  if (!program_) return;
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uEye_ = glGetUniformLocation(program_, "uEye");
  uToLight_ = glGetUniformLocation(program_, "uToLight");
  uLightColor_ = glGetUniformLocation(program_, "uLightColor");
  uSkyAmbient_ = glGetUniformLocation(program_, "uSkyAmbient");
  uGroundAmbient_ = glGetUniformLocation(program_, "uGroundAmbient");
  uSpecular_ = glGetUniformLocation(program_, "uSpecular");
  uFogColor_ = glGetUniformLocation(program_, "uFogColor");
  uFog_ = glGetUniformLocation(program_, "uFog");
  uShadowMap_ = glGetUniformLocation(program_, "uShadowMap");
  uShadowMoving_ = glGetUniformLocation(program_, "uShadowMoving");
  uShadowViewProj_ = glGetUniformLocation(program_, "uShadowViewProj");
  uShadow_ = glGetUniformLocation(program_, "uShadow");
  // The depth program waits for a first drawDepth(): the scene's own drawer draws no shadow
  // map (the shadow pass has drawers of its own), and a program costs a compile at start.
  glGenBuffers(1, &instanceBuffer_);
}

// Pairs the colour pass's vertex shader with an empty fragment shader, so the same vertex arrays
// and instance layout serve both programs. depthTried_ is set whatever the outcome: a failed build
// is not repeated on every drawDepth().
void MeshDrawer::buildDepthProgram() {
  depthTried_ = true;
  depthProgram_ = buildProgram(kVertexShader, kDepthFragmentShader);
  uDepthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
}

MeshDrawer::~MeshDrawer() {
  releaseMeshes();
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (program_) glDeleteProgram(program_);
  if (depthProgram_) glDeleteProgram(depthProgram_);
}

// Mesh ids mean something only within their library, so a change of library drops both the
// uploaded meshes and the remembered shapes. Libraries are told apart by address: a mesh already
// uploaded is not read again while the same object is passed in.
void MeshDrawer::useLibrary(const MeshLibrary& library) {
  if (library_ == &library) return;
  releaseMeshes();
  shapes_.clear();
  library_ = &library;
}

// Remembers the answer by id, so boxShapeOf() examines a mesh once per library. The table grows on
// demand: id 5 on an empty table makes six entries, the new ones Unknown. The id must be one the
// library holds, which buildGroups() checks before calling; kUnitBox must not be passed.
MeshId MeshDrawer::groupMesh(MeshId mesh, const MeshLibrary& library) {
  if (shapes_.size() <= mesh) shapes_.resize(std::size_t(mesh) + 1, Shape::Unknown);
  // Taken after the resize, which may move the storage.
  Shape& shape = shapes_[mesh];
  if (shape == Shape::Unknown) shape = boxShapeOf(library.get(mesh)) ? Shape::Box : Shape::Other;
  return shape == Shape::Box ? kUnitBox : mesh;
}

void MeshDrawer::releaseMeshes() {
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
  meshes_.clear();
}

// Uploads a mesh on its first use and returns the cached entry afterwards. useLibrary() has to run
// before the lookup because it may empty the map. The vertex array keeps the mesh's own attributes
// and index buffer for good; the instance attributes are only enabled here and get their pointers
// in bindInstances().
const MeshDrawer::GpuMesh& MeshDrawer::gpuMesh(MeshId id, const MeshLibrary& library) {
  useLibrary(library);
  auto [it, fresh] = meshes_.try_emplace(id);
  GpuMesh& m = it->second;
  if (!fresh) return m;

  static const MeshData unitBox = makeBoxMesh({1, 1, 1});
  const MeshData& data = id == kUnitBox ? unitBox : library.get(id);
  std::vector<float> vertices;
  vertices.reserve(data.positions.size() * 6);
  for (std::size_t i = 0; i < data.positions.size(); ++i) {
    Vec3 p = data.positions[i];
    // A mesh with fewer normals than positions gets straight-up normals for the rest.
    Vec3 n = i < data.normals.size() ? data.normals[i] : Vec3(0, 1, 0);
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glGenBuffers(1, &m.indexBuffer);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  // The index buffer binding is part of the vertex array's state, so it is made while m.vao is
  // bound and a later bind of the vertex array brings it back.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Locations 2 to 6: three model rows, colour and marks. Divisor 1 advances them once per
  // instance instead of once per vertex.
  for (GLuint a = kModelRows; a <= kMark; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.indexCount = GLsizei(data.indices.size());
  return m;
}

MeshDrawer::Instance MeshDrawer::instanceOf(const Mat4& model, const Color& c, std::uint8_t id,
                                            bool selected) {
  Instance in;
  // GLM stores columns, so the rows are picked out one by one. The fourth is dropped and the
  // vertex shader puts back 0, 0, 0, 1, which is right only for an affine matrix.
  for (int row = 0; row < 3; ++row) in.rows[row] = glm::row(model, row);
  in.color = {unorm8(c.r), unorm8(c.g), unorm8(c.b), unorm8(c.a)};
  in.mark = {id, std::uint8_t(selected ? 1 : 0), 0, 0};
  return in;
}

namespace {

// The frame's items as drawn, then the copies: one index space for both.
struct DrawnItems {
  const std::vector<DrawItem>& items;
  const DrawOptions& options;

  std::size_t size() const { return items.size() + (options.copies ? options.copies->size() : 0); }
  // A copy of an item that is not there is not drawn.
  bool present(std::size_t i) const {
    // Must hold before operator[] is used on a copy's index, since that reads items[c.of] without
    // a check. With 10 items and 3 copies, index 11 is the second copy.
    return i < items.size() || (*options.copies)[i - items.size()].of < items.size();
  }
  DrawItem operator[](std::size_t i) const {
    if (i >= items.size()) {
      const ItemCopy& c = (*options.copies)[i - items.size()];
      return drawnCopy(c, items[c.of]);
    }
    DrawItem item = items[i];
    // Substitution happens here, so grouping, culling and filling agree on the mesh that is drawn.
    item.mesh = drawnMesh(item.mesh, options.substitutes);
    return item;
  }
  // The frame item whose outline id the drawn item takes.
  std::uint32_t owner(std::size_t i) const {
    return i < items.size() ? std::uint32_t(i) : (*options.copies)[i - items.size()].of;
  }
};

}  // namespace

// Sizes the groups and gives each its range in the instance buffer, without touching GL. Items
// left out keep kLeftOut in groupOf_, which fillInstances() relies on to skip them. The index
// handed to the include test counts copies after the items.
void MeshDrawer::buildGroups(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                             const DrawOptions& options) {
  const DrawnItems drawn{items, options};
  useLibrary(meshes);
  groups_.clear();
  groupIndex_.clear();
  groupOf_.assign(drawn.size(), kLeftOut);
  // Counting sort by (mesh, translucent): one pass to size the groups, one to fill them.
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (!drawn.present(i)) continue;
    const DrawItem item = drawn[i];
    if (item.mesh == kNoMesh || item.mesh > meshes.size()) continue;
    if (options.include && !options.include(i)) continue;
    if (options.visibleIn && !options.visibleIn->reaches(meshes.bounds(item.mesh), item.model))
      continue;
    // Judged by the colour really drawn: a tint with alpha 0.5 moves an opaque item into a
    // translucent group. fillInstances() picks the colour by the same test, and the two must stay
    // in step.
    bool translucent = (item.mesh == options.tinted ? options.tint : item.color).a < 1.f;
    const MeshId drawnAs = groupMesh(item.mesh, meshes);
    auto [it, fresh] = groupIndex_.try_emplace(groupKey(drawnAs, translucent), groups_.size());
    if (fresh) groups_.push_back({drawnAs, translucent, 0, 0});
    ++groups_[it->second].count;
    groupOf_[i] = std::uint32_t(it->second);
  }
  // Opaque groups draw first so blended ones see the finished depth buffer.
  std::size_t next = 0;
  // Only the ranges are ordered here; groups_ keeps its order because groupOf_ holds indices into
  // it. Opaque, translucent and opaque groups of 3, 2 and 4 items start at 0, 7 and 3, and
  // instanceCount_ ends at 9.
  for (bool translucentPass : {false, true}) {
    for (Group& g : groups_) {
      if (g.translucent != translucentPass) continue;
      g.first = next;
      next += g.count;
    }
  }
  instanceCount_ = next;
}

// Second half of the counting sort: each group has a cursor starting at its first slot, and its
// items land there in list order. Needs the same items and options as buildGroups(), with groups_
// not yet reordered. It only writes to out, which may be mapped write-only memory, and can be run
// again because the cursors are local.
void MeshDrawer::fillInstances(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                               const DrawOptions& options, Instance* out) const {
  const DrawnItems drawn{items, options};
  const std::vector<MeshId>& seamless = options.seamless;
  auto isSeamless = [&](MeshId m) {
    return std::find(seamless.begin(), seamless.end(), m) != seamless.end();
  };
  std::vector<std::size_t> cursor;
  for (const Group& g : groups_) cursor.push_back(g.first);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (groupOf_[i] == kLeftOut) continue;
    const DrawItem item = drawn[i];
    const Color& c = item.mesh == options.tinted ? options.tint : item.color;
    // Neighbours in the list are mostly neighbours on screen: consecutive ids differ.
    const std::uint32_t owner = drawn.owner(i);
    const MeshId ownerMesh = drawnMesh(items[owner].mesh, options.substitutes);
    // Ordinary ids run from 1 to 254 and then repeat: owner 253 gets 254, owner 254 gets 1 again.
    // 255 is kept for seamless meshes, and 0 stays free for no outline. A copy takes the id of its
    // owner.
    const auto id = std::uint8_t(isSeamless(ownerMesh) ? 255 : 1 + owner % 254);
    const bool box = groups_[groupOf_[i]].mesh == kUnitBox;
    // An item in the unit box group needs its mesh's bounds folded into the matrix, since the
    // shared box knows nothing of the mesh's size.
    const Mat4 model = box ? onBox(item.model, meshes.bounds(item.mesh)) : item.model;
    out[cursor[groupOf_[i]]++] = instanceOf(model, c, id, item.selected);
  }
}

// Needs instanceCount_ above 0, as mapping an empty range is a GL error; prepare() returns before
// this when nothing is drawn.
void MeshDrawer::uploadInstances(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                                 const DrawOptions& options) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Fresh storage of the exact size (the driver need not wait for last frame's draws), filled
  // in place: no copy of a big build's instances stays on this side.
  const auto bytes = GLsizeiptr(instanceCount_ * sizeof(Instance));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  void* mapped =
      glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  if (mapped) {
    fillInstances(items, meshes, options, static_cast<Instance*>(mapped));
    // A false result means the buffer's contents were lost while mapped, so they have to be
    // written again below.
    if (glUnmapBuffer(GL_ARRAY_BUFFER)) return;
  }
  // No mapping here, or its contents were lost: upload a copy instead.
  std::vector<Instance> copy(instanceCount_);
  fillInstances(items, meshes, options, copy.data());
  glBufferData(GL_ARRAY_BUFFER, bytes, copy.data(), GL_STREAM_DRAW);
}

void MeshDrawer::setUniforms(const ViewProjection& camera, Vec3 eye, const Lighting& l) {
  glUseProgram(program_);
  Mat4 viewProj = camera.projection * camera.view;
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(uEye_, 1, glm::value_ptr(eye));
  // The shader uses this in dot products as a unit vector and does not normalize it; a zero vector
  // has no direction to give.
  Vec3 toLight = glm::normalize(l.toLight);
  glUniform3fv(uToLight_, 1, glm::value_ptr(toLight));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(l.lightColor));
  glUniform3fv(uSkyAmbient_, 1, glm::value_ptr(l.skyAmbient));
  glUniform3fv(uGroundAmbient_, 1, glm::value_ptr(l.groundAmbient));
  glUniform1f(uSpecular_, l.specular);
  glUniform3f(uFogColor_, l.fogColor.r, l.fogColor.g, l.fogColor.b);
  glUniform2f(uFog_, l.fogStart, l.fogEnd);
  glUniform1i(uShadowMap_, kShadowUnit);
  glUniform1i(uShadowMoving_, kMovingShadowUnit);
  glUniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, glm::value_ptr(l.shadowViewProj));
  // The last two values are switches that keep the shader from sampling a map that is absent. The
  // moving map counts only when the main one is there too.
  glUniform4f(uShadow_, l.shadowTexel, l.shadowStrength, l.shadowMap ? 1.f : 0.f,
              l.shadowMap && l.shadowMoving ? 1.f : 0.f);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, l.shadowMap);
  glActiveTexture(GL_TEXTURE0 + kMovingShadowUnit);
  glBindTexture(GL_TEXTURE_2D, l.shadowMoving);
  glActiveTexture(GL_TEXTURE0);
}

// Points the instance attributes at the group's slice by byte offset, so plain instanced draws can
// start anywhere in the buffer: first = 10 gives base 560 at 56 bytes an instance.
// glVertexAttribPointer records the buffer bound at that moment, hence the bind before it. Colour
// bytes are normalized to 0..1, marks arrive as whole numbers.
void MeshDrawer::bindInstances(const GpuMesh& m, std::size_t first) {
  constexpr GLsizei stride = sizeof(Instance);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  std::size_t base = first * sizeof(Instance);
  for (GLuint row = 0; row < 3; ++row) {
    glVertexAttribPointer(kModelRows + row, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + row * sizeof(Vec4)));
  }
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(kMark, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(Instance, mark)));
}

// A group's instances in one call, or in a few when they alone would overflow the pacer's slice.
void MeshDrawer::drawGroup(const Group& g, DrawPacer& pacer, DrawStats& stats, bool split) {
  // Throws if the mesh was not uploaded; prepare() does that for each group.
  const GpuMesh& m = meshes_.at(g.mesh);
  const std::int64_t perInstance = m.indexCount / 3;
  const std::size_t perCall = split
                                  ? std::size_t(std::min<std::int64_t>(
                                        pacer.instancesPerCall(perInstance), std::int64_t(g.count)))
                                  : g.count;
  // Asks for room for the first call only. With 10 instances and 4 per call, the loop draws 4, 4
  // and 2, reporting each to the pacer. Without split there is one call of any size.
  pacer.makeRoom(perInstance * std::int64_t(std::min(g.count, perCall)));
  for (std::size_t done = 0; done < g.count;) {
    const std::size_t n = std::min(g.count - done, perCall);
    bindInstances(m, g.first + done);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(n));
    pacer.drew(perInstance * std::int64_t(n));
    ++stats.drawCalls;
    stats.triangles += perInstance * std::int64_t(n);
    done += n;
  }
}

void MeshDrawer::prepare(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                         const DrawOptions& options) {
  buildGroups(items, meshes, options);
  if (instanceCount_ == 0 || !ok()) return;
  for (const Group& g : groups_) gpuMesh(g.mesh, meshes);  // uploads before any draw state
  uploadInstances(items, meshes, options);
  // Has to follow the upload: moving groups invalidates the indices in groupOf_. The ranges travel
  // with their groups, and drawPrepared() needs the opaque ones first.
  std::stable_partition(groups_.begin(), groups_.end(),
                        [](const Group& g) { return !g.translucent; });
}

bool MeshDrawer::anyTranslucent() const {
  return std::any_of(groups_.begin(), groups_.end(), [](const Group& g) { return g.translucent; });
}

DrawStats MeshDrawer::drawDepth(const Mat4& viewProj) {
  DrawStats stats;
  if (instanceCount_ == 0) return stats;
  if (!depthTried_) buildDepthProgram();
  if (!depthProgram_) return stats;
  DrawPacer pacer;
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Back faces into the map: lit faces then never compare against their own depth.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  for (const Group& g : groups_) {
    if (g.translucent) continue;
    drawGroup(g, pacer, stats, true);
  }
  // Culling goes back to back faces, but depth test and culling stay enabled for whatever draws
  // next.
  glCullFace(GL_BACK);
  glBindVertexArray(0);
  return stats;
}

DrawStats MeshDrawer::drawPrepared(const ViewProjection& camera, Vec3 eye, const Lighting& lighting,
                                   bool opaque, bool translucent) {
  DrawStats stats;
  if (!ok() || instanceCount_ == 0) return stats;
  setUniforms(camera, eye, lighting);
  DrawPacer pacer;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see camera_matrices.h: the z mirror flips the winding
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  for (const Group& g : groups_) {
    if (g.translucent ? !translucent : !opaque) continue;
    // True at the first translucent group only, since blending was switched off above. Depth
    // writes then stay off for the rest of the loop, which is why no opaque group may follow.
    // Translucent surfaces are still tested against opaque depth but do not hide each other; they
    // blend in group and item order, not by distance.
    if (g.translucent && !glIsEnabled(GL_BLEND)) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    drawGroup(g, pacer, stats, false);
  }
  glBindVertexArray(0);
  // The depth mask also governs glClear, so leaving it off would keep a later clear from resetting
  // the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return stats;
}

DrawStats MeshDrawer::draw(const std::vector<DrawItem>& items, const MeshLibrary& meshes,
                           const ViewProjection& camera, Vec3 eye, const Lighting& lighting) {
  prepare(items, meshes);
  return drawPrepared(camera, eye, lighting);
}

}  // namespace tess
