// The save panel's export button: the build as it stands goes to the data folder as glTF,
// STL and LDraw, and the panel says where.
#include "content/export/scene_export.h"
#include "content/scenes/main_scene_parts.h"
#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "game/buildscene/game_manager.h"

namespace tess {

// The save panel must already be in gm.PanelSaveMenu; without it neither the button nor the result
// line is made.
void addExportButton(Runtime& rt, GameManager& gm) {
  Object* panel = gm.PanelSaveMenu.get();
  if (!panel) return;
  Object& result = makeLabel(rt, *panel, "ExportResult", "", 16, style::kWhite);
  UIRect& rect = *result.get<UIRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  rect.pivot = {0.5f, 0};
  // The width is relative to the panel because the anchors span it: -40 leaves 20 free on each
  // side.
  rect.size = {-40, 22};
  result.setLocalPosition({0, 2, 0});
  Object& button = makeButton(rt, *panel, {.name = "ButtonExport", .anchor = {1, 1}, .pivot = {1, 1},
                                           .pos = {-88, -16}, .size = {112, 56}, .color = style::kArrow,
                                           .corner = 14, .label = "Export", .fontSize = 22});
  // The listener holds a handle, not a reference, so it can find out at the press whether the
  // label still exists. `rt` is held by reference and must outlive the button.
  Handle label = &result;
  button.get<Button>()->addListener([&rt, label] {
    std::string error;
    auto files = content::exportSceneToFolder(rt, rt.services().dataDir, "Tessellon build", &error);
    // An empty list means failure, with the reason in `error`. Otherwise four characters, the dot
    // and a three-letter extension, are cut from the first path: "build.glb" becomes "build".
    std::string message = files.empty() ? "Export failed: " + error
                                        : "Exported to " + files.front().substr(0, files.front().size() - 4) +
                                              " .glb .stl .ldr";
    // Logged before the label is looked up, so the outcome is recorded even if the label is gone.
    rt.log().write(message);
    if (Object* o = label.get())
      if (Text* t = o->get<Text>()) t->text = message;
  });
}

}  // namespace tess
