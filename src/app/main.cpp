/*
 * Parses the command line and hands over to one mode, whose result becomes the exit status; bad
 * arguments give the error and the usage text on standard error, and status 2.
 */
#include <iostream>

#include "app/app_options.h"
#include "app/headless.h"
#include "app/windowed.h"

namespace tess {
int printNotifications(const AppOptions& options);
int exportSavedBuild(const AppOptions& options);
int importModel(const AppOptions& options);
}  // namespace tess

int main(int argc, char** argv) {
  std::string error;
  auto options = tess::parseOptions(argc, argv, &error);
  if (!options) {
    std::cerr << "tessellon: " << error << "\n" << tess::usage();
    return 2;
  }
  if (options->help) {
    std::cout << tess::usage();
    return 0;
  }
  // The order decides between modes given together: --export with --headless exports and quits.
  if (options->notifications) return tess::printNotifications(*options);
  if (!options->exportBuild.empty()) return tess::exportSavedBuild(*options);
  if (!options->importFile.empty()) return tess::importModel(*options);
  if (options->headless) return tess::runHeadless(*options);
  return tess::runWindowed(*options, {});
}
