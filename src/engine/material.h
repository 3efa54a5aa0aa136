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
};
using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(std::string name, Color c) {
  return std::make_shared<Material>(Material{std::move(name), c});
}

class Renderer : public Component {
 public:
  TESS_COMPONENT(Renderer)
  Renderer() = default;
  Renderer(MeshId mesh, MaterialPtr material) : mesh(mesh), material_(std::move(material)) {}
  std::unique_ptr<Component> clone() const override;

  MeshId mesh = kNoMesh;
  bool visible = true;
  // The sky backdrop: drawn behind everything in its colour, not as a mesh.
  bool backdrop = false;

  const MaterialPtr& sharedMaterial() const { return material_; }
  void setSharedMaterial(MaterialPtr m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
  }
  bool ownsMaterial() const { return ownsMaterial_; }
  // The renderer's own material, copied from the shared one on first use.
  Material& material();
  Color color() const { return material_ ? material_->color : Color{}; }
  void setColor(Color c) { material().color = c; }
  std::string materialName() const { return material_ ? material_->name : std::string(); }

  // World-space bounds of the mesh.
  Aabb bounds() const;

 private:
  MaterialPtr material_;
  bool ownsMaterial_ = false;
};

}  // namespace tess
