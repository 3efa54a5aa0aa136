// The stored form of a saved build and of the build list: pure text functions with no
// runtime, so they can be tested and fuzzed on their own.
//
// A build text is a header of eight numbers (sky red, green, blue, alpha, then ground) joined
// by "_", followed by one record per brick, each introduced by ">":
//   name _ x _ y _ z _ angle x _ angle y _ angle z _ red _ green _ blue _ alpha
// The list "SavedScenes" is "-" + name for every saved build, in saving order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace tess::saves {

// 7 significant digits, general form ("0.1333333", "90", "1E-05", "-12.81693"), always with
// "." whatever the process locale. Throws std::invalid_argument for NaN and infinities.
std::string formatNumber(float value);
// Accepts what any device ever wrote: white space around, a sign, "." or "," as the decimal
// separator, an exponent. Anything else, and anything that is not a finite 32-bit float
// ("NaN", "Infinity", "1E+39"), gives nullopt. Values too small for a float read as 0.
std::optional<float> parseNumber(std::string_view text);

struct BrickRecord {
  std::string name;  // the brick's object name as saved ("T(Clone)", "T-3")
  Vec3 position{0};
  Vec3 angles{0};  // degrees: z about z, then x about x, then y about y
  Color color;
};

// Header text of a build. Throws std::invalid_argument for a value that cannot be stored.
std::string headerText(const Color& sky, const Color& ground);
// Appends ">" and the record. Throws std::invalid_argument when the name holds "_" or ">"
// (it would shift or split the record) or a value cannot be stored; `out` is then unchanged.
void appendRecord(std::string& out, const BrickRecord& brick);
// The same from the pieces of a record, so that a brick in the scene is written without a copy
// of its name.
void appendRecord(std::string& out, std::string_view name, const Vec3& position, const Vec3& angles,
                  const Color& color);

// A build read as far as it could be: what came before the first fault, and the fault.
struct ParsedBuild {
  std::optional<Color> sky;
  std::optional<Color> ground;
  std::vector<BrickRecord> bricks;
  std::string error;  // "" when every part read
  bool complete() const { return error.empty(); }
};
ParsedBuild parse(std::string_view text);
// The kinds a build keeps: names holding "Round Brick" or "Character". A save writes only
// such objects, and a load makes only such templates.
inline bool isStoredKind(std::string_view name) {
  return name.find("Round Brick") != std::string_view::npos ||
         name.find("Character") != std::string_view::npos;
}

// ---- Build names and the list ----
inline constexpr std::string_view kBuildNamePrefix = "Build ";
std::string buildName(int number);
// The number of a name "Build N"; nullopt for any other name.
std::optional<int> buildNumber(std::string_view name);
// The names a list shows: pieces between "-" longer than 3 characters, in order.
std::vector<std::string> listedBuilds(std::string_view list);
// The list without every entry equal to `name` (each with its "-"); "" removes nothing.
std::string withoutBuild(std::string_view list, std::string_view name);
// The number the next stored build takes: above "BuildNo" (`stored`) and above every build
// of `list`, so that a damaged or reset counter never overwrites a listed build; nullopt when
// no numbers are left.
std::optional<int> nextBuildNumber(int stored, std::string_view list);

}  // namespace tess::saves
