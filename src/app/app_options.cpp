// The command line as one table: each row is an option's name, its values, its line of
// help and what it sets. Parsing, `--help`, the manual page's option list and the README's
// block all come from these rows (tests/app/test_app_options.cpp holds the last two to it).
#include "app/app_options.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/automation.h"
#include "engine/number_reader.h"

namespace tess {

namespace {

constexpr double kMaxAfter = 3600;
// A window side: larger ones cost gigabytes of frame buffers and many seconds a frame.
constexpr int kMinSide = 64, kMaxSide = 8192;

using Values = std::span<const std::string_view>;

bool readSize(std::string_view v, AppOptions& o) {
  auto x = v.find('x');
  if (x == std::string_view::npos) return false;
  auto w = readInt(v.substr(0, x), kMinSide, kMaxSide);
  auto h = readInt(v.substr(x + 1), kMinSide, kMaxSide);
  if (!w || !h) return false;
  o.width = *w;
  o.height = *h;
  return true;
}

// A number of seconds within [min, max]; anything else (inf, nan, junk after it) fails.
bool readSeconds(std::string_view v, float& out, double min, double max) {
  auto read = readNumber(v, min, max);
  if (read) out = float(*read);
  return read.has_value();
}

struct Option {
  std::string_view name;
  std::string_view values;  // the value words, as the help shows them ("" for none)
  std::string_view help;
  // Takes the values into the options; false when they do not fit.
  bool (*take)(AppOptions&, Values);
  std::string_view refusal = {};  // when the values are missing or do not fit; default
                                  // "<name> needs a value"
};

constexpr Option kOptions[] = {
    {"--headless", "", "run without a window; read commands from --script or stdin",
     [](AppOptions& o, Values) { return o.headless = true; }},
    {"--data-dir", "DIR", "the app's data folder (stored settings, screenshots)",
     [](AppOptions& o, Values v) { return o.dataDir = v[0], true; }},
    {"--dt", "SECONDS", "headless frame time (default 1/60)",
     [](AppOptions& o, Values v) {
       return readSeconds(v[0], o.dt, Automation::kMinFrameTime, Automation::kMaxFrameTime);
     },
     "--dt needs seconds from 0.0001 to 1"},
    {"--scene", "NAME", "the first scene",
     [](AppOptions& o, Values v) { return o.scene = v[0], true; }},
    {"--script", "FILE", "automation commands, one per line",
     [](AppOptions& o, Values v) { return o.script = v[0], true; }},
    {"--open-build", "NAME", "start in the build scene with that saved build (\"Build 3\")",
     [](AppOptions& o, Values v) { return o.openBuild = v[0], true; }},
    {"--screenshot", "FILE", "windowed: save what the window shows as PNG, then quit",
     [](AppOptions& o, Values v) { return o.screenshot = v[0], true; }},
    {"--after", "SECONDS", "... after this many seconds (default 1)",
     [](AppOptions& o, Values v) { return readSeconds(v[0], o.after, 0, kMaxAfter); },
     "--after needs seconds from 0 to 3600"},
    {"--size", "WxH", "window size (default 1280x720)",
     [](AppOptions& o, Values v) { return readSize(v[0], o); },
     "--size needs WxH, each from 64 to 8192"},
    {"--notifications", "", "print the scheduled daily reminder, then quit",
     [](AppOptions& o, Values) { return o.notifications = true; }},
    {"--export", "NAME FILE", "write a saved build as .glb, .stl or .ldr (by FILE's ending)",
     [](AppOptions& o, Values v) {
       if (v[0].empty() || v[1].empty()) return false;
       o.exportBuild = v[0];
       o.exportFile = v[1];
       return true;
     },
     "--export needs a saved build's name and a file"},
    {"--import", "FILE", "store an LDraw model (.ldr, .mpd) as a new saved build, then quit",
     [](AppOptions& o, Values v) { return o.importFile = v[0], !v[0].empty(); }},
    {"--help", "", "this text", [](AppOptions& o, Values) { return o.help = true; }},
};
constexpr std::string_view kHelpAlias = "-h";

std::size_t valueCount(const Option& option) {
  if (option.values.empty()) return 0;
  return std::size_t(std::count(option.values.begin(), option.values.end(), ' ')) + 1;
}

const Option* findOption(std::string_view word) {
  if (word == kHelpAlias) word = "--help";
  for (const Option& option : kOptions)
    if (option.name == word) return &option;
  return nullptr;
}

// The manual page's text for a help line: dashes are \-, and a line may not open with '.'.
std::string roff(std::string_view text) {
  std::string out = text.starts_with('.') ? "\\&" : "";
  for (char c : text) {
    if (c == '-') out += '\\';
    if (c == '\\')
      out += "\\e";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string usage() {
  constexpr std::size_t kColumn = 24;
  std::string text = "Usage: tessellon [options]\n";
  auto line = [&text](std::string_view left, std::string_view help) {
    std::string l = "  " + std::string(left);
    l.resize(std::max(l.size() + 1, kColumn + 2), ' ');
    text += l + std::string(help) + "\n";
  };
  line("(no options)", "open the game in a window");
  for (const Option& o : kOptions)
    line(o.values.empty() ? std::string(o.name) : std::string(o.name) + " " + std::string(o.values),
         o.help);
  return text;
}

std::string manPageOptions() {
  std::string text;
  for (const Option& o : kOptions) {
    text += ".TP\n\\fB" + roff(o.name) + "\\fR";
    if (!o.values.empty()) text += " \\fI" + roff(o.values) + "\\fR";
    text += "\n" + roff(o.help) + "\n";
  }
  return text;
}

std::string defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tessellon";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.local/share/tessellon";
  return ".tessellon";
}

std::optional<AppOptions> parseOptions(int argc, char** argv, std::string* error) {
  AppOptions o;
  auto fail = [&](std::string msg) -> std::optional<AppOptions> {
    if (error) *error = std::move(msg);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const Option* option = findOption(word);
    if (!option) return fail("unknown option " + std::string(word));
    const std::size_t count = valueCount(*option);
    std::string_view values[2];
    bool complete = true;
    for (std::size_t n = 0; n < count; ++n) {
      if (i + 1 >= argc) {
        complete = false;
        break;
      }
      values[n] = argv[++i];
    }
    if (!complete || !option->take(o, Values(values, count))) {
      if (!option->refusal.empty()) return fail(std::string(option->refusal));
      return fail(std::string(option->name) + " needs a value");
    }
  }
  if (o.openBuild.empty() &&
      std::find(argv + 1, argv + argc, std::string_view("--open-build")) != argv + argc)
    return fail("--open-build needs the name of a saved build");
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  return o;
}

}  // namespace tess
