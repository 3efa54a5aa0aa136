// Everything the scenes are made of, made once per runtime: palette and ground materials,
// brick and tile templates, catalogue icons, sound clips. registerContent() also registers
// the scenes, whose builders share this content.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/audio_device.h"
#include "engine/material.h"
#include "engine/object.h"
#include "game/buildscene/catalogue_size.h"

namespace tess {

class Runtime;

struct GameContent {
  std::array<MaterialPtr, kPaletteColours> palette;    // Material0..Material28
  std::map<std::string, MaterialPtr> groundMaterials;  // "GroundMaterialBlack", ...
  MaterialPtr groundDefault;
  MaterialPtr sky;
  MaterialPtr figure;
  MaterialPtr baseBoard;
  MaterialPtr fence;  // the rim that shows where the play area ends
  std::array<const Object*, kBrickKinds + 1> parts{};  // parts[1..37]: brick templates
  std::array<MeshId, kBrickKinds + 1> icons{};         // catalogue pictures, by kind
  const Object* groundTile = nullptr;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;

  std::shared_ptr<const AudioClip> clip(const std::string& name) const;
};

// Meshes, materials, templates, clips, and the scenes that use them.
std::shared_ptr<const GameContent> registerContent(Runtime& rt);

// Scene builders (scenes/).
void buildMainScene(Runtime& rt, const GameContent& content);
void buildShowcaseScene(Runtime& rt, const GameContent& content);

}  // namespace tess
