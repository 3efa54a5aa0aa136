// What one frame shows: the scene's renderers (from the kept draw list) and the UI.
#include "engine/camera.h"
#include "engine/detail/runtime_core.h"
#include "engine/detail/ui_layout.h"
#include "engine/material.h"
#include "engine/tags.h"
#include "engine/ui.h"

namespace tess::detail {

namespace {

// Rects come from the layout ready to use, but corner radius and font size still need the canvas
// scale: at scale 1.5, a font size of 20 becomes 30. An object with both an Image and a Text adds
// its panel first, then its text.
void addUI(const RuntimeCore& core, FrameView& v) {
  float scale = uiCanvasScale(core);
  for (const auto& [o, rect] : uiShownInOrder(core)) {
    if (const Image* img = o->get<Image>()) {
      UIDraw d;
      d.kind = UIDraw::Kind::Panel;
      d.rect = rect;
      d.color = img->color;
      d.cornerRadius = img->cornerRadius * scale;
      d.icon = img->icon;
      d.picture = img->picture;
      if (const Button* b = o->get<Button>()) d.pressed = b->pressed();
      v.ui.push_back(std::move(d));
    }
    if (const Text* t = o->get<Text>()) {
      UIDraw d;
      d.kind = UIDraw::Kind::Text;
      d.rect = rect;
      d.color = t->color;
      d.text = t->text;
      d.fontSize = t->fontSize * scale;
      d.align = t->align;
      v.ui.push_back(std::move(d));
    }
  }
}

}  // namespace

FrameView FrameViewCache::build(const RuntimeCore& core) {
  // The type index also lists inactive components, so hiding or showing an object needs no
  // rebuild; that is tested every frame below. A rebuild drops the kept matrices, and each new
  // entry starts at version 0 with an identity matrix.
  if (stale_) {
    // An object draws with its first renderer.
    std::vector<Entry> fresh;
    if (const ComponentSet* set = core.index.ofType(typeid(Renderer))) {
      fresh.reserve(set->size());
      for (const ComponentKey& k : *set) {
        auto* r = static_cast<Renderer*>(k.component);
        if (r->object().get<Renderer>() == r) fresh.push_back({r, 0, glm::mat4x3(1)});
      }
    }
    entries_ = std::move(fresh);
    stale_ = false;
  }
  FrameView v;
  v.screenWidth = core.screenW;
  v.screenHeight = core.screenH;
  if (Camera* cam = core.rt.mainCamera()) {
    v.hasCamera = true;
    v.camera = cam->view();
  }
  v.items.reserve(entries_.size());
  // The selected brick and its parts are marked so the renderer can highlight them.
  const Object* selected = core.rt.findWithTag(tags::kSelected);
  // Climbs from the object to its root. With nothing selected the loop ends at once and the answer
  // is false.
  auto isSelected = [selected](const Object& o) {
    for (const Object* a = &o; selected && a; a = a->parent())
      if (a == selected) return true;
    return false;
  };
  for (Entry& e : entries_) {
    const Renderer* r = e.renderer.get();
    if (!r || !r->visible) continue;
    const Object& o = r->object();
    if (!o.activeInHierarchy()) continue;
    // A backdrop only sets the sky colour, even without a mesh. If several are visible, the last
    // in creation order wins.
    if (r->backdrop) {
      v.sky = r->color();
      continue;
    }
    if (r->mesh == kNoMesh) continue;
    // Objects skipped above keep their old version, so a move made while hidden is picked up here
    // once they show again.
    std::uint64_t version = o.drawVersion();
    if (version != e.version) {
      e.model = glm::mat4x3(o.worldMatrix());
      e.version = version;
    }
    v.items.push_back({r->mesh, Mat4(e.model), r->color(), isSelected(o)});
  }
  addUI(core, v);
  return v;
}

}  // namespace tess::detail

namespace tess {

FrameView Runtime::frameView() const { return core_->frameView.build(*core_); }

}  // namespace tess
