// Writes the app's icons as PNG files at build time: tessellon-icons OUTDIR NAME SIZE...
// makes OUTDIR/SIZExSIZE/NAME.png for each size.
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/app_icon.h"

int main(int argc, char** argv) {
  // The program name, OUTDIR, NAME and at least one SIZE make four.
  if (argc < 4) {
    std::cerr << "usage: tessellon-icons OUTDIR NAME SIZE...\n";
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    // atoi gives 0 for text that is not a number, which the range check below refuses.
    int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::cerr << "tessellon-icons: bad size " << argv[i] << "\n";
      return 2;
    }
    std::string side = std::to_string(size);
    std::filesystem::path dir = std::filesystem::path(argv[1]) / (side + "x" + side);
    // Creates missing parents as well and accepts a folder that already exists.
    std::filesystem::create_directories(dir);
    std::string file = (dir / (std::string(argv[2]) + ".png")).string();
    tess::content::IconImage icon = tess::content::renderAppIcon(size);
    // Four bytes per pixel and rows without padding, so the stride is size * 4: 256 bytes for a
    // 64-pixel icon.
    if (!stbi_write_png(file.c_str(), size, size, 4, icon.rgba.data(), size * 4)) {
      std::cerr << "tessellon-icons: cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}
