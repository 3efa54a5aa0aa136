// Stored builds for the whole-process measures, written with the game's own build writer into
// a data folder's store as a save would leave them: "Build 1", "Build 2", ... one for each
// size asked for, in that order, listed in "SavedScenes".
//
//   bench_stored_builds DIR [LAYOUT:]N [[LAYOUT:]N ...]
//
// Layouts are those of bench/layouts/build_layouts.h; "layers" when none is named.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "build_layouts.h"
#include "engine/detail/number_reader.h"
#include "engine/settings.h"
#include "game/saves/build_text.h"

int main(int argc, char** argv) {
  using namespace tess;
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_stored_builds DIR [LAYOUT:]N [[LAYOUT:]N ...]\n");
    return 2;
  }
  std::vector<SettingsWrite> writes;
  std::string list;
  for (int a = 2; a < argc; ++a) {
    std::string_view arg = argv[a], layout = "layers";
    if (const auto colon = arg.find(':'); colon != std::string_view::npos) {
      layout = arg.substr(0, colon);
      arg.remove_prefix(colon + 1);
    }
    auto bricks = readInt(arg, 0, 1000000);
    if (!bench::isLayout(layout) || !bricks) {
      std::fprintf(stderr, "bench_stored_builds: %s is no [LAYOUT:]N\n", argv[a]);
      return 2;
    }
    const std::string name = saves::buildName(a - 1);
    writes.push_back({name, bench::buildText(layout, *bricks)});
    list += "-" + name;
  }
  writes.push_back({"SavedScenes", list});
  writes.push_back({"BuildNo", argc - 2});
  std::string error;
  auto store = openSqliteSettings(std::string(argv[1]) + "/settings.db", &error);
  if (!store || !store->apply(writes)) {
    std::fprintf(stderr, "bench_stored_builds: cannot store the builds: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
