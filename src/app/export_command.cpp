// `tessellon --export NAME FILE`: a stored build written as glTF, STL or LDraw.
#include <iostream>

#include "app/app_options.h"
#include "app/store.h"
#include "content/export/scene_export.h"

namespace tess {

// Opens the store without starting a runtime. Returns 0 once the file is written and 1 when the
// build is missing, unreadable or cannot be exported.
int exportSavedBuild(const AppOptions& options) {
  Log log;
  auto store = openStore(options.dataDir, &log);
  if (!store || !store->has(options.exportBuild)) {
    std::cerr << "tessellon: no saved build named \"" << options.exportBuild << "\" in "
              << options.dataDir << "\n";
    return 1;
  }
  content::ExportBuild build;
  std::string error;
  int skipped = 0;
  // The order matters: exportBuild runs after the text was read into build, and whichever step
  // fails leaves its message in error.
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

}  // namespace tess
