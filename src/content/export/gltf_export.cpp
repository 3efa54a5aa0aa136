// Binary glTF, streamed: the meshes (one per kind and colour, their geometry shared by the
// colours of a kind) and materials come first from one pass over the bricks; the nodes are
// written brick by brick, twice over: once to learn the JSON's length, which the GLB header
// states before it, and once to write it. Nothing grows with the build but the list of
// kinds and colours it uses.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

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

std::string num(double v) {
  if (v == 0) v = 0;  // never "-0"
  char s[32];
  std::snprintf(s, sizeof s, "%.9g", v);
  return s;
}

std::string list(std::initializer_list<double> values) {
  std::string out = "[";
  for (double v : values) out += (out.size() > 1 ? "," : "") + num(v);
  return out + "]";
}

// Names here are the kinds' own plain words and numbers: nothing to escape but quotes.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963, kFloat = 5126, kUnsignedInt = 5125;

class GlbWriter {
 public:
  explicit GlbWriter(const ExportBuild& build) : build_(build) {
    for (const ExportBrick& b : build.bricks) {
      if (!b.kind) continue;
      meshFor(*b.kind, false, b.colour);
      if (b.kind->colorOnFirstChild) meshFor(*b.kind, true, b.insertColour);
    }
  }

  bool write(const std::string& path, std::string* error) {
    while (bin_.size() % 4) bin_.push_back('\0');
    const std::string head = headJson(), tail = tailJson();
    std::size_t nodes = 0;
    forEachNode([&](std::string_view text) { nodes += text.size(); });
    std::size_t json = head.size() + nodes + tail.size();
    const std::size_t padding = (4 - json % 4) % 4;
    json += padding;
    const std::size_t total = 12 + 8 + json + (bin_.empty() ? 0 : 8 + bin_.size());
    if (total > 0xFFFFFFFFu) {
      if (error) *error = "too large for one glTF file: " + std::to_string(total) + " bytes";
      return false;
    }
    ExportFile file(path);
    put(file, {0x46546C67u, 2u, std::uint32_t(total)});  // "glTF", version 2
    put(file, {std::uint32_t(json), 0x4E4F534Au});       // "JSON"
    file.write(head);
    forEachNode([&](std::string_view text) { file.write(text); });
    file.write(tail + std::string(padding, ' '));
    if (!bin_.empty()) {
      put(file, {std::uint32_t(bin_.size()), 0x004E4942u});  // "BIN"
      file.write(bin_);
    }
    return file.commit(error);
  }

 private:
  static void put(ExportFile& file, std::initializer_list<std::uint32_t> words) {
    for (std::uint32_t w : words)
      file.write(&w, 4);  // little-endian, as on every target we build for
  }

  // The node of each brick, then its insert's, as JSON array elements; `emit` gets each.
  template <class Emit>
  void forEachNode(Emit emit) const {
    std::size_t node = 0, brick = 0;
    for (const ExportBrick& b : build_.bricks) {
      if (!b.kind) continue;
      const std::string number = " #" + std::to_string(++brick);
      const Vec3 t = mirror(b.position) * kGltfMetresPerUnit;
      std::string text = node ? "," : "";
      text += "{\"name\":" + quoted(std::string(b.kind->displayName) + number) + ",\"mesh\":" +
              std::to_string(meshes_.at({b.kind->kind, false, colourKey(b.colour)})) +
              ",\"translation\":" + list({t.x, t.y, t.z}) +
              ",\"rotation\":" + list({-b.rotation.x, -b.rotation.y, b.rotation.z, b.rotation.w});
      if (b.kind->colorOnFirstChild) {
        text += ",\"children\":[" + std::to_string(node + 1) + "]}";
        text +=
            ",{\"name\":" +
            quoted((b.kind->shape == BrickShape::Window ? "Window pane" : "Door leaf") + number) +
            ",\"mesh\":" +
            std::to_string(meshes_.at({b.kind->kind, true, colourKey(b.insertColour)})) + "}";
        node += 2;
      } else {
        text += "}";
        node += 1;
      }
      emit(text);
    }
  }

  std::string headJson() const {
    std::string j =
        "{\"asset\":{\"version\":\"2.0\",\"generator\":\"Tessellon\"},\"scene\":0,"
        "\"scenes\":[{\"name\":\"Tessellon build\"";
    // The scene's roots: each brick's node (an insert's node follows its brick's).
    std::string roots;
    std::size_t node = 0;
    for (const ExportBrick& b : build_.bricks) {
      if (!b.kind) continue;
      roots += (roots.empty() ? "" : ",") + std::to_string(node);
      node += b.kind->colorOnFirstChild ? 2 : 1;
    }
    if (!roots.empty()) j += ",\"nodes\":[" + roots + "]";
    j += "}]";
    if (node) j += ",\"nodes\":[";
    return j;
  }

  std::string tailJson() const {
    std::string j = meshes_.empty() ? "" : "]";  // the nodes' array, opened by headJson
    auto array = [&](const char* name, const std::vector<std::string>& items) {
      if (items.empty()) return;
      j += std::string(",\"") + name + "\":[";
      for (std::size_t i = 0; i < items.size(); ++i) j += (i ? "," : "") + items[i];
      j += "]";
    };
    array("meshes", meshJson_);
    array("materials", materialJson_);
    array("accessors", accessorJson_);
    array("bufferViews", viewJson_);
    if (!bin_.empty()) j += ",\"buffers\":[{\"byteLength\":" + std::to_string(bin_.size()) + "}]";
    return j + "}";
  }

  using ColourKey = std::tuple<float, float, float>;
  static ColourKey colourKey(Color c) { return {c.r, c.g, c.b}; }

  // A kind's body (or its insert) in one colour; its geometry is made once per kind.
  void meshFor(const BrickKind& kind, bool insert, Color colour) {
    const MeshKey key{kind.kind, insert, colourKey(colour)};
    if (meshes_.count(key)) return;
    const int material = materialFor(colour);
    const std::string name = insert ? brickChildMeshName(kind) : brickMeshName(kind);
    const Geometry g = geometryFor(name, insert ? brickChildMesh(kind) : brickMesh(kind));
    meshes_[key] = meshJson_.size();
    meshJson_.push_back(
        "{\"name\":" + quoted(name + " " + materialNames_[std::size_t(material)]) +
        ",\"primitives\":[{\"attributes\":{\"POSITION\":" + std::to_string(g.positions) +
        ",\"NORMAL\":" + std::to_string(g.normals) + "},\"indices\":" + std::to_string(g.indices) +
        ",\"material\":" + std::to_string(material) + ",\"mode\":4}]}");
  }

  int materialFor(Color c) {
    if (auto it = materials_.find(colourKey(c)); it != materials_.end()) return it->second;
    char name[48];
    std::snprintf(name, sizeof name, "colour %.3f %.3f %.3f", double(c.r), double(c.g),
                  double(c.b));
    const int id = int(materialJson_.size());
    materialNames_.push_back(name);
    materialJson_.push_back("{\"name\":" + quoted(name) +
                            ",\"pbrMetallicRoughness\":{\"baseColorFactor\":" +
                            list({linear(c.r), linear(c.g), linear(c.b), 1.0}) +
                            ",\"metallicFactor\":0,\"roughnessFactor\":0.6}}");
    materials_[colourKey(c)] = id;
    return id;
  }

  struct Geometry {
    std::size_t positions, normals, indices;
  };

  // The accessors of a shape, shared by every colour of it.
  Geometry geometryFor(const std::string& name, const MeshData& data) {
    if (auto it = geometry_.find(name); it != geometry_.end()) return it->second;
    std::vector<float> pos, nrm;
    Vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
      const Vec3 p = mirror(data.positions[i]) * kGltfMetresPerUnit, n = mirror(data.normals[i]);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      pos.insert(pos.end(), {p.x, p.y, p.z});
      nrm.insert(nrm.end(), {n.x, n.y, n.z});
    }
    std::vector<std::uint32_t> idx;
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
      idx.insert(idx.end(), {data.indices[i], data.indices[i + 2], data.indices[i + 1]});
    const std::size_t count = data.positions.size();
    Geometry g{
        accessor(pos, kArrayBuffer, kFloat, "VEC3", count,
                 ",\"min\":" + list({lo.x, lo.y, lo.z}) + ",\"max\":" + list({hi.x, hi.y, hi.z})),
        accessor(nrm, kArrayBuffer, kFloat, "VEC3", count, ""),
        accessor(idx, kElementArrayBuffer, kUnsignedInt, "SCALAR", idx.size(), "")};
    geometry_[name] = g;
    return g;
  }

  template <class T>
  std::size_t accessor(const std::vector<T>& values, int target, int component, const char* type,
                       std::size_t count, const std::string& bounds) {
    while (bin_.size() % 4) bin_.push_back('\0');
    const std::size_t offset = bin_.size(), length = values.size() * sizeof(T);
    bin_.append(reinterpret_cast<const char*>(values.data()), length);
    viewJson_.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                        ",\"byteLength\":" + std::to_string(length) +
                        ",\"target\":" + std::to_string(target) + "}");
    accessorJson_.push_back("{\"bufferView\":" + std::to_string(viewJson_.size() - 1) +
                            ",\"componentType\":" + std::to_string(component) + ",\"count\":" +
                            std::to_string(count) + ",\"type\":\"" + type + "\"" + bounds + "}");
    return accessorJson_.size() - 1;
  }

  const ExportBuild& build_;
  std::string bin_;
  std::vector<std::string> meshJson_, materialJson_, materialNames_, accessorJson_, viewJson_;
  using MeshKey = std::tuple<int, bool, ColourKey>;  // kind, insert, colour
  std::map<MeshKey, std::size_t> meshes_;
  std::map<ColourKey, int> materials_;
  std::map<std::string, Geometry> geometry_;
};

}  // namespace

bool writeGlb(const ExportBuild& build, const std::string& path, std::string* error) {
  return GlbWriter(build).write(path, error);
}

}  // namespace tess::content
