/*
 * Makes the GameContent that the scenes share and registers the templates and scenes built from
 * it. Materials and clips come first, because the brick and tile templates read them out of the
 * struct; the scenes come last and hold the finished content through a shared pointer. Brick
 * meshes are added once per kind, and the same id serves the template's renderer and the catalogue
 * icon.
 */
#include "content/game_content.h"

#include "content/brick_catalogue.h"
#include "content/brick_meshes.h"
#include "content/palette.h"
#include "content/scenes/shell_scenes.h"
#include "content/sounds.h"
#include "engine/operations.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/bricks/stack_control.h"
#include "game/operations_registry.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

namespace {

// The material the figures keep: the own colour of the table's figure.
Color figureColour() {
  // The first OwnTint kind in table order decides the colour for all of them; with none in the
  // table the material is white.
  for (const content::BrickKind& k : content::brickKinds())
    if (k.colourPart == ColourPart::OwnTint) return k.ownColour;
  return {1, 1, 1, 1};
}

// Palette materials are stored by index because callers pick them by number, ground materials by
// name.
void makeMaterials(GameContent& c) {
  for (int i = 0; i < content::kPaletteSize; ++i) {
    const auto& p = content::paletteColors()[std::size_t(i)];
    c.palette[std::size_t(i)] = makeMaterial(std::string(p.name), p.color);
  }
  for (const auto& g : content::groundMaterials())
    c.groundMaterials[std::string(g.name)] = makeMaterial(std::string(g.name), g.color);
  c.groundDefault = makeMaterial("GroundDefault", content::kDefaultGroundColor);
  c.sky = makeMaterial("Sky", content::kDefaultSkyColor);
  c.figure = makeMaterial("Figure", figureColour());
  c.baseBoard = makeMaterial("BaseBoard", {0.3f, 0.34f, 0.4f, 1});
  c.fence = makeMaterial("Fence", {0.96f, 0.78f, 0.26f, 1});
}

// Has to run before the templates are made: clip() returns null for a name not yet in this map,
// and the template would keep that null as its sound.
void makeClips(GameContent& c) {
  for (const std::string& name : content::soundClipNames())
    c.clips[name] = content::soundClip(name);
}

// Brick templates: the tag "selected", a falling body, a renderer, the brick component with
// its tap sound, and for the framed kinds the coloured insert as first child.
void makeBrickTemplates(Runtime& rt, GameContent& c) {
  MeshLibrary& meshes = rt.meshes();
  for (const content::BrickKind& kind : content::brickKinds()) {
    MeshId mesh = meshes.add(content::brickMeshName(kind), content::brickMesh(kind));
    // Indexed by the kind number itself, which starts at 1, so slot 0 stays at its default.
    c.icons[std::size_t(kind.kind)] = mesh;
    const bool ownTint = kind.colourPart == ColourPart::OwnTint;
    // The lambda captures this iteration's locals by reference, so it must not be called after the
    // iteration ends.
    rt.registerTemplate(std::string(kind.templateName), [&](Object& root) {
      root.setTag(tags::kSelected);
      root.add<Renderer>(mesh, ownTint ? c.figure : c.palette[0]);
      // Moves and lifts place bricks directly; physics only lets them settle downward.
      Body& body = root.add<Body>(content::brickColliders(kind), 1.f, false);
      body.freezeRotation = true;
      body.freezeHorizontal = true;
      root.add<StackControl>().sound = c.clip(std::string(kind.tapSound));
      if (kind.frame == Frame::WithInsert) {
        // Must remain the root's first child: exportFromScene reads the insert's colour through
        // child(0).
        Object& insert = rt.create("Insert", &root);
        MeshId child = meshes.add(content::brickChildMeshName(kind), content::brickChildMesh(kind));
        insert.add<Renderer>(child, c.palette[0]);
      }
    });
    c.parts[std::size_t(kind.kind)] = rt.templateNamed(std::string(kind.templateName));
  }
}

void makeGroundTile(Runtime& rt, GameContent& c) {
  MeshId mesh =
      rt.meshes().add(std::string(content::kGroundTileMeshName), content::groundTileMesh());
  std::string name(content::kGroundTileName);
  rt.registerTemplate(name, [&](Object& root) {
    root.setTag(tags::kGroundTile);
    root.setPosition({0, plate::kTileY, 0});
    root.add<Renderer>(mesh, c.groundDefault);
    Body& body = root.add<Body>(content::groundTileColliders(), 0.f);
    body.motion = BodyMotion::Static;
    body.solidFloor = true;  // whatever overlaps a brick, it is never pressed into the plate
    // This gives tiles the same component as bricks, so code that collects bricks by StackControl
    // has to exclude tiles by name.
    root.add<StackControl>().sound = c.clip(std::string(content::kTapKnockSound));
  });
  c.groundTile = rt.templateNamed(name);
}

}  // namespace

// Looks up without inserting, so an unknown name gives null and leaves the map as it was.
std::shared_ptr<const AudioClip> GameContent::clip(const std::string& name) const {
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

std::shared_ptr<const GameContent> registerContent(Runtime& rt) {
  // The scenes bind these; the registry is the process's, so once is enough.
  static const bool operationsRegistered = [] {
    registerGameOperations(Operations::global());
    return true;
  }();
  (void)operationsRegistered;
  auto c = std::make_shared<GameContent>();
  makeMaterials(*c);
  makeClips(*c);
  makeBrickTemplates(rt, *c);
  makeGroundTile(rt, *c);
  // From here on the content is read-only. Each scene lambda keeps its own share, so the content
  // lives as long as the registered builders do.
  std::shared_ptr<const GameContent> shared = c;
  rt.registerScene("MainScene", [shared](Runtime& r) { buildMainScene(r, *shared); });
  rt.registerScene("Showcase", [shared](Runtime& r) { buildShowcaseScene(r, *shared); });
  // Comes after the makers because the rain template takes its meshes from icons and its materials
  // from palette.
  registerShellScenes(rt, shared);
  return shared;
}

}  // namespace tess
