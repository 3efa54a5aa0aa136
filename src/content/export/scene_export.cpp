/*
 * Gathers bricks into an ExportBuild, either from the running scene or from a stored build's text,
 * and writes the scene's build out in three formats. Both sources find a brick's kind through
 * templateNameOf and findBrickKindByName, and whatever resolves to no kind is left out.
 * exportSceneToFolder takes one snapshot and passes it to exportBuild for each format, so the
 * three files describe the same bricks.
 */
#include "content/export/scene_export.h"

#include "engine/material.h"
#include "engine/runtime.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/stack_control.h"
#include "game/saves/build_text.h"

namespace tess::content {

namespace {

Color colourOf(const Object* o, Color fallback) {
  const Renderer* r = o ? o->get<Renderer>() : nullptr;
  return r ? r->color() : fallback;
}

}  // namespace

ExportBuild exportFromScene(const Runtime& rt) {
  ExportBuild build;
  for (Object* o : rt.all()) {
    // Ground tiles carry a StackControl too, so the component alone does not mark a brick.
    if (!o->get<StackControl>() || isGroundTile(o->name())) continue;
    const BrickKind* kind = findBrickKindByName(templateNameOf(o->name()));
    if (!kind) continue;
    ExportBrick b{.kind = kind, .position = o->position(), .rotation = o->rotation()};
    b.colour = colourOf(o, b.colour);
    // Read after b.colour is set, which an insert without a renderer falls back to.
    if (kind->colorOnFirstChild) b.insertColour = colourOf(o->child(0), b.colour);
    build.bricks.push_back(b);
  }
  return build;
}

// Appends to *out without clearing it, and leaves it untouched when parsing fails. Still true when
// every record was of an unknown kind.
bool exportFromText(std::string_view text, ExportBuild* out, std::string* error, int* skipped) {
  const saves::ParsedBuild parsed = saves::parse(text);
  if (!parsed.complete()) {
    if (error) *error = "the build does not read: " + parsed.error;
    return false;
  }
  int unknown = 0;
  for (const saves::BrickRecord& r : parsed.bricks) {
    const BrickKind* kind = findBrickKindByName(templateNameOf(r.name));
    if (!kind) {
      ++unknown;
      continue;
    }
    // A stored "out" brick carries one colour, which the game gives frame and insert alike.
    out->bricks.push_back({.kind = kind,
                           .position = r.position,
                           .rotation = eulerToQuat(r.angles),
                           .colour = r.color,
                           .insertColour = r.color});
  }
  if (skipped) *skipped = unknown;
  return true;
}

std::vector<std::string> exportSceneToFolder(const Runtime& rt, const std::string& folder,
                                             const std::string& stem, std::string* error) {
  const ExportBuild build = exportFromScene(rt);
  std::vector<std::string> written;
  for (const char* ext : {".glb", ".stl", ".ldr"}) {
    // Without the "." an empty folder would give "/stem.glb", a path at the root.
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + stem + ext;
    if (!exportBuild(build, path, error)) return {};
    written.push_back(path);
  }
  return written;
}

}  // namespace tess::content
