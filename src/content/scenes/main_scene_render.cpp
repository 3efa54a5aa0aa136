#include "content/scenes/main_scene_render.h"

#include <cmath>
#include <numbers>
#include <string>

#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "game/shell/graphics_quality.h"

namespace tess {
namespace {

constexpr float kHorizonRadius = 900;  // inside the camera's far plane, deep in the fog
constexpr float kHorizonY = -0.6f;     // under the base board
constexpr int kHorizonSides = 48;

// A flat disc facing up: the fog of distance turns its far part into the sky's colour.
MeshData horizonMesh() {
  MeshData m;
  m.positions.push_back({0, 0, 0});
  for (int k = 0; k < kHorizonSides; ++k) {
    float a = 2 * std::numbers::pi_v<float> * float(k) / float(kHorizonSides);
    m.positions.push_back({kHorizonRadius * std::cos(a), 0, kHorizonRadius * std::sin(a)});
  }
  m.normals.assign(m.positions.size(), Vec3(0, 1, 0));
  for (std::uint32_t k = 0; k < kHorizonSides; ++k) {
    std::uint32_t next = 1 + (k + 1) % kHorizonSides;
    m.indices.insert(m.indices.end(), {0, next, 1 + k});  // counter-clockwise seen from above
  }
  return m;
}

}  // namespace

void addPictureSurroundings(Runtime& rt) {
  Object& horizon = rt.create("HorizonGround");
  horizon.setPosition({0, kHorizonY, 0});
  horizon.add<Renderer>(rt.meshes().add(std::string(kHorizonMeshName), horizonMesh()),
                        makeMaterial("HorizonGround", style::kHorizonGround));

  rt.create("GraphicsQuality").add<GraphicsQuality>();
}

void addQualityButton(Runtime& rt, Object* pausePanel) {
  // The panel is built hidden, so its card is found among its children, not by a lookup.
  Object* card = nullptr;
  for (Object* c : pausePanel ? pausePanel->children() : std::vector<Object*>{})
    if (c->name() == "PanelPauseCard") card = c;
  GraphicsQuality* quality = rt.findComponent<GraphicsQuality>();
  if (!card || !quality) return;
  // The pause card's spare last row.
  Object& b = makeButton(rt, *card,
                         {.name = "ButtonQuality",
                          .pos = {0, -180},
                          .size = {320, 62},
                          .color = style::kSecondary,
                          .corner = 18,
                          .label = "Quality",
                          .fontSize = 26});
  b.get<Button>()->addListener(bindOp(quality, &GraphicsQuality::ToggleQuality));
  quality->label = b.child(0);
}

}  // namespace tess
