// `tessellon --export NAME FILE`: a stored build written as glTF, STL or LDraw;
// `tessellon --import FILE`: an LDraw model stored as a new build.
#include <sys/stat.h>

#include <iostream>

#include "app/app_options.h"
#include "app/store.h"
#include "content/export/ldraw_import.h"
#include "content/export/scene_export.h"
#include "content/scenes/main_scene_borders.h"

namespace tess {

int exportSavedBuild(const AppOptions& options) {
  // Reading a build makes nothing: no folder, no store where there was none.
  struct stat st {};
  const bool stored =
      ::stat((options.dataDir + "/settings.db").c_str(), &st) == 0 && S_ISREG(st.st_mode);
  Log log;
  auto store = stored ? openStore(options.dataDir, &log) : nullptr;
  if (!store || !store->has(options.exportBuild)) {
    std::cerr << "tessellon: no saved build named \"" << options.exportBuild << "\" in "
              << options.dataDir << "\n";
    return 1;
  }
  content::ExportBuild build;
  std::string error;
  int skipped = 0;
  if (!content::exportFromText(store->getText(options.exportBuild), &build, &error, &skipped) ||
      !content::exportBuild(build, options.exportFile, &error)) {
    std::cerr << "tessellon: " << error << "\n";
    return 1;
  }
  std::cout << "wrote " << options.exportFile << ": " << build.bricks.size() << " bricks";
  if (skipped) std::cout << " (" << skipped << " of unknown kinds left out)";
  std::cout << "\n";
  return 0;
}

int importModel(const AppOptions& options) {
  Log log;
  auto store = openStore(options.dataDir, &log);
  std::string message;
  if (!store ||
      !content::importLDrawFile(*store, options.importFile, mainScenePlayArea(), &message)) {
    std::cerr << "tessellon: " << (store ? message : "cannot open the store in " + options.dataDir)
              << "\n";
    return 1;
  }
  std::cout << message << "\n";
  return 0;
}

}  // namespace tess
