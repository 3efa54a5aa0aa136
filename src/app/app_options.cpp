#include "app/app_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/automation.h"
#include "engine/detail/number_reader.h"

namespace tess {

namespace {

constexpr double kMaxAfter = 3600;

bool readSize(const char* text, AppOptions& o) {
  if (!text) return false;
  std::string_view v = text;
  auto x = v.find('x');
  if (x == std::string_view::npos) return false;
  auto w = readInt(v.substr(0, x), 64, 16384), h = readInt(v.substr(x + 1), 64, 16384);
  if (!w || !h) return false;
  o.width = *w;
  o.height = *h;
  return true;
}

}  // namespace

std::string usage() {
  return "Usage: tessellon [options]\n"
         "  (no options)            open the game in a window\n"
         "  --headless              run without a window; read commands from --script or stdin\n"
         "  --data-dir DIR          the app's data folder (stored settings, screenshots)\n"
         "  --dt SECONDS            headless frame time (default 1/60)\n"
         "  --scene NAME            the first scene\n"
         "  --script FILE           automation commands, one per line\n"
         "  --open-build NAME       start in the build scene with that saved build (\"Build 3\")\n"
         "  --screenshot FILE       windowed: save what the window shows as PNG, then quit\n"
         "  --after SECONDS         ... after this many seconds (default 1)\n"
         "  --size WxH              window size (default 1280x720)\n"
         "  --notifications         print the scheduled daily reminder, then quit\n"
         "  --export NAME FILE      write a saved build as .glb, .stl or .ldr (by FILE's ending)\n"
         "  --import FILE           store an LDraw model (.ldr, .mpd) as a new saved build\n"
         "  --help                  this text\n";
}

std::string defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tessellon";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tessellon";
  return ".tessellon";
}

std::optional<AppOptions> parseOptions(int argc, char** argv, std::string* error) {
  AppOptions o;
  auto fail = [&](std::string msg) -> std::optional<AppOptions> {
    if (error) *error = std::move(msg);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    // A number of seconds within [min, max]; anything else (inf, nan, junk after it) fails.
    auto seconds = [&](float& out, double min, double max) {
      const char* v = value();
      auto read = v ? readNumber(v, min, max) : std::nullopt;
      if (read) out = float(*read);
      return read.has_value();
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--notifications") {
      o.notifications = true;
    } else if (a == "--export") {
      const char* name = value();
      const char* file = name ? value() : nullptr;
      if (!name || !file || !*name || !*file) return fail("--export needs a saved build's name and a file");
      o.exportBuild = name;
      o.exportFile = file;
    } else if (a == "--data-dir" || a == "--scene" || a == "--script" || a == "--screenshot" ||
               a == "--open-build" || a == "--import") {
      const char* v = value();
      if (!v) return fail(std::string(a) + " needs a value");
      (a == "--data-dir"     ? o.dataDir
       : a == "--scene"      ? o.scene
       : a == "--script"     ? o.script
       : a == "--open-build" ? o.openBuild
       : a == "--import"     ? o.importFile
                             : o.screenshot) = v;
    } else if (a == "--dt") {
      if (!seconds(o.dt, Automation::kMinFrameTime, Automation::kMaxFrameTime))
        return fail("--dt needs seconds from 0.0001 to 1");
    } else if (a == "--after") {
      if (!seconds(o.after, 0, kMaxAfter)) return fail("--after needs seconds from 0 to 3600");
    } else if (a == "--size") {
      if (!readSize(value(), o)) return fail("--size needs WxH, each from 64 to 16384");
    } else {
      return fail("unknown option " + std::string(a));
    }
  }
  if (o.openBuild.empty() && std::find(argv + 1, argv + argc, std::string_view("--open-build")) != argv + argc)
    return fail("--open-build needs the name of a saved build");
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  return o;
}

}  // namespace tess
