// Materials and renderers. A renderer holds a shared material; writing a colour through
// it first gives the renderer its own copy, so shared palette materials never change.
// Putting a shared material back shares it again.
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/mesh.h"

namespace tess {

struct Material {
  std::string name;
  Color color;
  bool operator==(const Material&) const = default;
};
using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Color c) {
  return std::make_shared<Material>(Material{std::move(name), c});
}

// A renderer's material: shared, or its own. A copy of an own material is a new own
// material, so two copies of a renderer never change each other's colour. An own material
// lives in the slot itself (one per painted brick, thousands of them): `shared()` then points
// at it without counting, valid while the slot keeps it.
class MaterialSlot {
 public:
  MaterialSlot() = default;
  explicit MaterialSlot(MaterialPtr shared) : material_(std::move(shared)) {}
  // Moves copy too: an own material's pointer must follow it to its new place.
  MaterialSlot(const MaterialSlot& o) { *this = o; }
  MaterialSlot& operator=(const MaterialSlot& o) {
    if (this == &o) return *this;
    if (o.owns()) {
      own_ = o.own_;
      pointAtOwn();
    } else {
      share(o.material_);
    }
    return *this;
  }

  const MaterialPtr& shared() const { return material_; }
  void share(MaterialPtr m) { material_ = std::move(m); }
  bool owns() const { return material_.get() == &own_; }
  Material& own();  // copies the shared one on first use
  // The same shared material, or own materials alike (as a copy's is to its source's).
  bool operator==(const MaterialSlot& o) const {
    if (owns() != o.owns()) return false;
    return owns() ? own_ == o.own_ : material_ == o.material_;
  }

 private:
  void pointAtOwn() {
    material_ = MaterialPtr(MaterialPtr(), &own_);  // aliasing, no count: the slot owns it
  }
  MaterialPtr material_;  // points at own_ when the material is the slot's own
  Material own_;
};

struct RendererFields {
  MeshId mesh = kNoMesh;
  bool visible = true;
  // The sky backdrop: drawn behind everything in its colour, not as a mesh.
  bool backdrop = false;
  MaterialSlot materialSlot;
};

class Renderer final : public EditorComponent<Renderer, RendererFields> {
 public:
  static constexpr std::string_view kTypeName = "Renderer";
  Renderer() = default;
  Renderer(MeshId m, MaterialPtr material) {
    mesh = m;
    materialSlot.share(std::move(material));
  }

  const MaterialPtr& sharedMaterial() const { return materialSlot.shared(); }
  void setSharedMaterial(MaterialPtr m) { materialSlot.share(std::move(m)); }
  bool ownsMaterial() const { return materialSlot.owns(); }
  // The renderer's own material, copied from the shared one on first use.
  Material& material() { return materialSlot.own(); }
  Color color() const { return sharedMaterial() ? sharedMaterial()->color : Color{}; }
  void setColor(Color c) { material().color = c; }
  std::string materialName() const {
    return sharedMaterial() ? sharedMaterial()->name : std::string();
  }

  // World-space bounds of the mesh.
  Aabb bounds() const;
};

}  // namespace tess
