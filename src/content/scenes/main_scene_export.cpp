// The save panel's export and import buttons. Export writes the build as it stands to the
// data folder as glTF, STL and LDraw; import opens the newest LDraw model (.ldr, .mpd) in
// the data folder's "import" folder as a new saved build. The panel says what happened.
#include <cctype>
#include <filesystem>
#include <functional>
#include <system_error>

#include "content/export/ldraw_import.h"
#include "content/export/scene_export.h"
#include "content/scenes/main_scene_borders.h"
#include "content/scenes/main_scene_parts.h"
#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "engine/settings.h"
#include "game/buildscene/game_manager.h"

namespace tess {

namespace {

std::string folderOf(Runtime& rt) {
  return rt.services().dataDir.empty() ? "." : rt.services().dataDir;
}

std::string exportNow(Runtime& rt) {
  std::string error;
  const std::string folder = folderOf(rt);
  const auto files = content::exportSceneToFolder(rt, folder, "Tessellon build", &error);
  if (files.empty()) return "Export failed: " + error;
  return "Exported Tessellon build.glb, .stl and .ldr to " + folder;
}

// The model most recently put in the import folder.
std::filesystem::path newestModel(const std::filesystem::path& folder) {
  std::filesystem::path newest;
  std::filesystem::file_time_type when{};
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if ((ext != ".ldr" && ext != ".mpd") || !e.is_regular_file(ec)) continue;
    const auto t = e.last_write_time(ec);
    if (newest.empty() || t > when) newest = e.path(), when = t;
  }
  return newest;
}

std::string importNow(Runtime& rt, GameManager& gm) {
  const std::filesystem::path folder = std::filesystem::path(folderOf(rt)) / "import";
  const std::filesystem::path model = newestModel(folder);
  if (model.empty())
    return "Put an LDraw model (.ldr or .mpd) in " + folder.string() + " to open it";
  std::string message;
  if (content::importLDrawFile(rt.settings(), model.string(), mainScenePlayArea(), &message))
    gm.ShowSavedScenes();
  return message;
}

}  // namespace

void addExportButton(Runtime& rt, GameManager& gm) {
  Object* panel = gm.PanelSaveMenu.get();
  if (!panel) return;
  Object& result = makeLabel(rt, *panel, "ExportResult", "", 16, style::kWhite);
  UIRect& rect = *result.get<UIRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0};
  rect.pivot = {0.5f, 0};
  rect.size = {-40, 22};
  result.setLocalPosition({0, 2, 0});
  Handle label = &result;
  auto say = [&rt, label](const std::string& message) {
    rt.log().write(message);
    if (Object* o = label.get())
      if (Text* t = o->get<Text>()) t->text = message;
  };
  // Export beside the close button; Import between the list's scroll arrows, clear of the
  // title.
  struct Row {
    const char* name;
    const char* label;
    Vec2 anchor, pos, size;
    float fontSize;
    std::function<std::string()> run;
  };
  const Row rows[] = {{"ButtonExport",
                       "Export",
                       {1, 1},
                       {-88, -16},
                       {112, 56},
                       22,
                       [&rt] { return exportNow(rt); }},
                      {"ButtonImport", "Import", {1, 0.5f}, {-20, -35}, {76, 80}, 17, [&rt, &gm] {
                         return importNow(rt, gm);
                       }}};
  for (const Row& r : rows) {
    Object& button = makeButton(rt, *panel,
                                {.name = r.name,
                                 .anchor = r.anchor,
                                 .pivot = r.anchor,
                                 .pos = r.pos,
                                 .size = r.size,
                                 .color = style::kArrow,
                                 .corner = 14,
                                 .label = r.label,
                                 .fontSize = r.fontSize});
    button.get<Button>()->addListener([say, run = r.run] { say(run()); });
  }
}

}  // namespace tess
