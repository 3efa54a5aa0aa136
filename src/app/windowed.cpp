#include <iostream>

#include "app/app_options.h"

namespace tess {

int runWindowed(const AppOptions&) {
  std::cerr << "tessellon: the windowed game is not built yet; use --headless\n";
  return 2;
}

}  // namespace tess
