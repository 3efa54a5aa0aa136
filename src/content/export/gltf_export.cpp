// Binary glTF through tinygltf: meshes per kind, a material per colour, a node per brick.
#include <tiny_gltf.h>

#include <cmath>
#include <map>
#include <ostream>

#include "content/brick_meshes.h"
#include "content/export/build_export.h"
#include "content/export/export_file.h"

namespace tess::content {

namespace {

// Engine space is left-handed; glTF is right-handed with the same up: mirror z. Positions
// and normals flip z, triangles reverse, rotations (x, y, z, w) become (-x, -y, z, w).
Vec3 mirror(Vec3 v) { return {v.x, v.y, -v.z}; }

// glTF's colour factors are linear; the game's colours are sRGB-encoded.
double linear(float srgb) {
  const double c = std::clamp(double(srgb), 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// tinygltf writes to a stream; this one ends in an export file.
class ExportStreamBuf : public std::streambuf {
 public:
  explicit ExportStreamBuf(ExportFile& file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) {
      const char ch = char(c);
      file_.write(&ch, 1);
    }
    return file_.ok() ? 0 : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    file_.write(s, std::size_t(n));
    return file_.ok() ? n : 0;
  }

 private:
  ExportFile& file_;
};

class GltfBuilder {
 public:
  GltfBuilder() {
    model_.asset.version = "2.0";
    model_.asset.generator = "Tessellon";
    model_.buffers.emplace_back();
    // A named scene stays an object in the file even with no nodes (an empty build).
    model_.scenes.emplace_back();
    model_.scenes[0].name = "Tessellon build";
    model_.defaultScene = 0;
  }

  void addBrick(const ExportBrick& b) {
    const std::string number = " #" + std::to_string(model_.scenes[0].nodes.size() + 1);
    tinygltf::Node node;
    node.name = b.kind->displayName + number;
    node.mesh = meshFor(brickMeshName(*b.kind), brickMesh(*b.kind), b.colour);
    Vec3 t = mirror(b.position) * kGltfMetresPerUnit;
    node.translation = {t.x, t.y, t.z};
    node.rotation = {-b.rotation.x, -b.rotation.y, b.rotation.z, b.rotation.w};
    const int index = int(model_.nodes.size());
    model_.nodes.push_back(node);
    model_.scenes[0].nodes.push_back(index);
    if (b.kind->colorOnFirstChild) {
      tinygltf::Node insert;
      insert.name = (b.kind->shape == BrickShape::Window ? "Window pane" : "Door leaf") + number;
      insert.mesh = meshFor(brickChildMeshName(*b.kind), brickChildMesh(*b.kind), b.insertColour);
      model_.nodes[std::size_t(index)].children.push_back(int(model_.nodes.size()));
      model_.nodes.push_back(insert);
    }
  }

  bool write(const std::string& path, std::string* error) {
    // A buffer must hold at least one byte: a build without bricks has none.
    if (model_.buffers[0].data.empty()) model_.buffers.clear();
    ExportFile file(path);
    ExportStreamBuf buffer(file);
    std::ostream out(&buffer);
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model_, out, false, true) && file.ok()) {
      if (error) *error = "cannot write " + path + ": the glTF writer failed";
      return false;
    }
    return file.commit(error);
  }

 private:
  // One glTF mesh per (shape, colour): a mesh carries its material.
  int meshFor(const std::string& name, const MeshData& data, Color colour) {
    const int material = materialFor(colour);
    auto key = std::make_pair(name, material);
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    auto [positions, normals, indices] = geometryFor(name, data);
    tinygltf::Mesh mesh;
    mesh.name = name + " " + model_.materials[std::size_t(material)].name;
    tinygltf::Primitive p;
    p.attributes["POSITION"] = positions;
    p.attributes["NORMAL"] = normals;
    p.indices = indices;
    p.material = material;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    mesh.primitives.push_back(p);
    const int id = int(model_.meshes.size());
    model_.meshes.push_back(mesh);
    meshes_[key] = id;
    return id;
  }

  struct Geometry {
    int positions, normals, indices;
  };

  // The accessors of a shape, shared by every colour of it.
  Geometry geometryFor(const std::string& name, const MeshData& data) {
    if (auto it = geometry_.find(name); it != geometry_.end()) return it->second;
    std::vector<float> pos, nrm;
    Vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
      Vec3 p = mirror(data.positions[i]) * kGltfMetresPerUnit, n = mirror(data.normals[i]);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      pos.insert(pos.end(), {p.x, p.y, p.z});
      nrm.insert(nrm.end(), {n.x, n.y, n.z});
    }
    std::vector<std::uint32_t> idx;
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
      idx.insert(idx.end(), {data.indices[i], data.indices[i + 2], data.indices[i + 1]});
    Geometry g;
    g.positions = accessor(pos, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                           TINYGLTF_TARGET_ARRAY_BUFFER, int(data.positions.size()));
    auto& a = model_.accessors[std::size_t(g.positions)];
    a.minValues = {lo.x, lo.y, lo.z};
    a.maxValues = {hi.x, hi.y, hi.z};
    g.normals = accessor(nrm, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                         TINYGLTF_TARGET_ARRAY_BUFFER, int(data.normals.size()));
    g.indices = accessor(idx, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                         TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, int(idx.size()));
    geometry_[name] = g;
    return g;
  }

  template <class T>
  int accessor(const std::vector<T>& values, int type, int component, int target, int count) {
    auto& bytes = model_.buffers[0].data;
    while (bytes.size() % 4) bytes.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bytes.size();
    view.byteLength = values.size() * sizeof(T);
    view.target = target;
    const auto* raw = reinterpret_cast<const unsigned char*>(values.data());
    bytes.insert(bytes.end(), raw, raw + view.byteLength);
    model_.bufferViews.push_back(view);
    tinygltf::Accessor a;
    a.bufferView = int(model_.bufferViews.size()) - 1;
    a.componentType = component;
    a.type = type;
    a.count = std::size_t(count);
    model_.accessors.push_back(a);
    return int(model_.accessors.size()) - 1;
  }

  int materialFor(Color c) {
    auto key = std::make_tuple(c.r, c.g, c.b, c.a);
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    tinygltf::Material m;
    char name[48];
    std::snprintf(name, sizeof name, "colour %.3f %.3f %.3f", c.r, c.g, c.b);
    m.name = name;
    m.pbrMetallicRoughness.baseColorFactor = {linear(c.r), linear(c.g), linear(c.b), 1.0};
    m.pbrMetallicRoughness.metallicFactor = 0;
    m.pbrMetallicRoughness.roughnessFactor = 0.6;
    const int id = int(model_.materials.size());
    model_.materials.push_back(m);
    materials_[key] = id;
    return id;
  }

  tinygltf::Model model_;
  std::map<std::pair<std::string, int>, int> meshes_;
  std::map<std::string, Geometry> geometry_;
  std::map<std::tuple<float, float, float, float>, int> materials_;
};

}  // namespace

bool writeGlb(const ExportBuild& build, const std::string& path, std::string* error) {
  GltfBuilder gltf;
  for (const ExportBrick& b : build.bricks)
    if (b.kind) gltf.addBrick(b);
  return gltf.write(path, error);
}

}  // namespace tess::content
