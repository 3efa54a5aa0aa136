/*
 * Builds the LDraw rows from the brick catalogue on first use and pairs the game's colours with
 * LDraw codes by perceived distance. Part lookups normalise the file name and then scan the rows.
 * Colour lookups try the pairing in owned() before falling back to the nearest match. Both tables
 * are function-local statics that stay unchanged once built, so pointers and references into them
 * remain valid. They draw on this file's global lists, so a first call must not come from another
 * file's static initialiser, which may run before those lists exist.
 */
#include "content/export/ldraw_table.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <string>

#include "content/palette.h"

namespace tess::content {

namespace {

// A minifigure is written whole, its torso (the row's part) first: hips, legs and arms hang
// from it, the head stands on it.
const std::vector<LDrawCompanion> kMinifigure = {
    {"3815.dat", {0, 32, 0}},       {"3816.dat", {0, 44, 0}},      {"3817.dat", {0, 44, 0}},
    {"3818.dat", {-15.552f, 9, 0}}, {"3819.dat", {15.552f, 9, 0}}, {"3626c.dat", {0, -24, 0}}};

// The LDraw columns of the brick kinds' table, in LDraw's units.
const std::vector<LDrawKind>& table() {
  static const std::vector<LDrawKind> rows = [] {
    std::vector<LDrawKind> r;
    for (const BrickKind& k : brickKinds()) {
      const Vec3 o = k.ldraw.origin * kLDrawUnitsPerUnit;
      // Rows go in catalogue order, which ldrawKindOf relies on. The mask brings negative and full
      // turns into 0..3: a yaw of -90 rounds to -1 and becomes 3, and 360 gives 4 and becomes 0.
      // The origin's y changes sign because LDraw's y points down.
      r.push_back({.kind = k.kind,
                   .part = k.ldraw.part,
                   .turns = int(std::lround(k.ldraw.yaw / 90)) & 3,
                   .origin = {o.x, -o.y, o.z},
                   .more = k.figure() ? kMinifigure : std::vector<LDrawCompanion>{}});
    }
    return r;
  }();
  return rows;
}

// Lower-cases and turns backslashes into slashes before the prefix test, so "PARTS\3001.DAT"
// becomes "parts/3001.dat" and then "3001.dat". Other folders stay in the name. Rows are compared
// with the result as they stand, so their part names must be lower case.
std::string normalisedPart(std::string_view file) {
  std::string f(file);
  // The cast matters for bytes above 127: std::tolower is undefined for negative values other than
  // EOF.
  for (char& c : f) c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view prefix : {"parts/"})
    if (f.rfind(prefix, 0) == 0) f.erase(0, prefix.size());
  return f;
}

// LDConfig.ldr's solid colours (the 2017 revision and later).
const std::vector<LDrawColour> kColours = {
    {0, "Black", 0x1B, 0x2A, 0x34},
    {1, "Blue", 0x1E, 0x5A, 0xA8},
    {2, "Green", 0x00, 0x85, 0x2B},
    {3, "Dark_Turquoise", 0x06, 0x9D, 0x9F},
    {4, "Red", 0xB4, 0x00, 0x00},
    {5, "Dark_Pink", 0xD3, 0x35, 0x9D},
    {6, "Brown", 0x54, 0x33, 0x24},
    {7, "Light_Grey", 0x8A, 0x92, 0x8D},
    {8, "Dark_Grey", 0x54, 0x59, 0x55},
    {9, "Light_Blue", 0x97, 0xCB, 0xD9},
    {10, "Bright_Green", 0x58, 0xAB, 0x41},
    {11, "Light_Turquoise", 0x00, 0xAA, 0xA4},
    {12, "Salmon", 0xF0, 0x6D, 0x61},
    {13, "Pink", 0xF6, 0xA9, 0xBB},
    {14, "Yellow", 0xFA, 0xC8, 0x0A},
    {15, "White", 0xF4, 0xF4, 0xF4},
    {17, "Light_Green", 0xAD, 0xD9, 0xA8},
    {18, "Light_Yellow", 0xFF, 0xD6, 0x7F},
    {19, "Tan", 0xD7, 0xBA, 0x8C},
    {20, "Light_Violet", 0xAF, 0xBE, 0xD6},
    {22, "Purple", 0x67, 0x1F, 0x81},
    {23, "Dark_Blue_Violet", 0x0E, 0x3E, 0x9A},
    {25, "Orange", 0xD6, 0x79, 0x23},
    {26, "Magenta", 0x90, 0x1F, 0x76},
    {27, "Lime", 0xA5, 0xCA, 0x18},
    {28, "Dark_Tan", 0x89, 0x7D, 0x62},
    {29, "Bright_Pink", 0xFF, 0x9E, 0xCD},
    {30, "Medium_Lavender", 0xA0, 0x6E, 0xB9},
    {31, "Lavender", 0xCD, 0xA4, 0xDE},
    {68, "Very_Light_Orange", 0xFD, 0xC3, 0x83},
    {69, "Bright_Reddish_Lilac", 0x8A, 0x12, 0xA8},
    {70, "Reddish_Brown", 0x5F, 0x31, 0x09},
    {71, "Light_Bluish_Grey", 0x96, 0x96, 0x96},
    {72, "Dark_Bluish_Grey", 0x64, 0x64, 0x64},
    {73, "Medium_Blue", 0x73, 0x96, 0xC8},
    {74, "Medium_Green", 0x7F, 0xC4, 0x75},
    {77, "Light_Pink", 0xFE, 0xCC, 0xCF},
    {78, "Light_Nougat", 0xFF, 0xC9, 0x95},
    {84, "Medium_Nougat", 0xAA, 0x7D, 0x55},
    {85, "Dark_Purple", 0x44, 0x1A, 0x91},
    {89, "Blue_Violet", 0x1C, 0x58, 0xA7},
    {92, "Nougat", 0xBB, 0x80, 0x5A},
    {100, "Light_Salmon", 0xF9, 0xB7, 0xA5},
    {110, "Violet", 0x26, 0x46, 0x9A},
    {112, "Medium_Violet", 0x48, 0x61, 0xAC},
    {115, "Medium_Lime", 0xB7, 0xD4, 0x25},
    {118, "Aqua", 0x9C, 0xD6, 0xCC},
    {120, "Light_Lime", 0xDE, 0xEA, 0x92},
    {125, "Light_Orange", 0xF9, 0xA7, 0x77},
    {128, "Dark_Nougat", 0xAD, 0x61, 0x40},
    {151, "Very_Light_Bluish_Grey", 0xC8, 0xC8, 0xC8},
    {191, "Bright_Light_Orange", 0xFC, 0xAC, 0x00},
    {212, "Bright_Light_Blue", 0x9D, 0xC3, 0xF7},
    {216, "Rust", 0x87, 0x2B, 0x17},
    {226, "Bright_Light_Yellow", 0xFF, 0xEC, 0x6C},
    {232, "Sky_Blue", 0x77, 0xC9, 0xD8},
    {272, "Dark_Blue", 0x19, 0x32, 0x5A},
    {288, "Dark_Green", 0x00, 0x45, 0x1A},
    {308, "Dark_Brown", 0x35, 0x21, 0x00},
    {320, "Dark_Red", 0x72, 0x00, 0x12},
    {321, "Dark_Azure", 0x46, 0x9B, 0xC3},
    {322, "Medium_Azure", 0x68, 0xC3, 0xE2},
    {323, "Light_Aqua", 0xD3, 0xF2, 0xEA},
    {326, "Yellowish_Green", 0xE2, 0xF9, 0x9A},
    {330, "Olive_Green", 0x77, 0x77, 0x4E},
    {335, "Sand_Red", 0x88, 0x60, 0x5E},
    {351, "Medium_Dark_Pink", 0xF7, 0x85, 0xB1},
    {353, "Coral", 0xFF, 0x6D, 0x77},
    {366, "Earth_Orange", 0xD8, 0x6D, 0x2C},
    {373, "Sand_Purple", 0x75, 0x65, 0x7D},
    {378, "Sand_Green", 0x70, 0x8E, 0x7C},
    {379, "Sand_Blue", 0x70, 0x81, 0x9A},
    {462, "Medium_Orange", 0xF5, 0x86, 0x24},
    {484, "Dark_Orange", 0x91, 0x50, 0x1C},
    {503, "Very_Light_Grey", 0xBC, 0xB4, 0xA5},
};

// CIELAB (D65), where a distance is a difference as seen.
Vec3 lab(Color c) {
  // Undoes the sRGB curve, since the matrix below holds for linear light only.
  auto linear = [](float v) {
    v = std::clamp(v, 0.f, 1.f);
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
  // The divisors are the D65 white point, so white comes out near 1 on all three axes and gets
  // almost no a or b.
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  // The straight piece near zero replaces the cube root where it is too steep. Black gives f =
  // 16/116, so its lightness is 116 * 16/116 - 16 = 0.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

Color colourOf(const LDrawColour& l) { return Color::bytes(l.r, l.g, l.b, 255); }

float difference(Color a, Color b) { return glm::distance(lab(a), lab(b)); }

// The colours a brick has in the game, each given its own code: nearest first, so a close
// match is never taken by a colour that sits further from it.
struct Owned {
  Color colour;
  int code;
};

const std::vector<Owned>& owned() {
  static const std::vector<Owned> list = [] {
    // Palette colours first, then the kinds' own tints that are not already among them, so a
    // shared tint does not claim a second code.
    std::vector<Color> game;
    for (const NamedColor& n : paletteColors()) game.push_back(n.color);
    for (const BrickKind& k : brickKinds())
      if (k.colourPart == ColourPart::OwnTint &&
          std::find(game.begin(), game.end(), k.ownColour) == game.end())
        game.push_back(k.ownColour);
    struct Pair {
      float d;
      std::size_t colour;
      int code;
    };
    // Every game colour against every LDraw colour, sorted by distance and then taken greedily. If
    // two colours both sit closest to code 4, at distances 2 and 5, the first gets it and the
    // other waits for its nearest free code. Adding a colour to either list can therefore move the
    // codes of others.
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < game.size(); ++i)
      for (const LDrawColour& l : kColours)
        pairs.push_back({difference(game[i], colourOf(l)), i, l.code});
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.d < b.d; });
    std::vector<Owned> out;
    std::vector<bool> colourDone(game.size());
    std::vector<int> codesTaken;
    for (const Pair& p : pairs) {
      // A pair counts only while both its ends are free, which keeps the pairing one to one.
      // Should codes run out, the remaining colours get no entry and ldrawColourFor falls back to
      // the nearest.
      if (colourDone[p.colour] || std::count(codesTaken.begin(), codesTaken.end(), p.code))
        continue;
      colourDone[p.colour] = true;
      codesTaken.push_back(p.code);
      out.push_back({game[p.colour], p.code});
    }
    return out;
  }();
  return list;
}

bool same(Color a, Color b) {
  // Half of one 8-bit step, so a colour that has been rounded to bytes still matches its float
  // original. Alpha is not compared.
  constexpr float kHalfStep = 0.5f / 255;
  return std::abs(a.r - b.r) < kHalfStep && std::abs(a.g - b.g) < kHalfStep &&
         std::abs(a.b - b.b) < kHalfStep;
}

}  // namespace

const std::vector<LDrawKind>& ldrawKinds() { return table(); }

namespace {
const Vec3 kPlateMiddle{(plate::kMinX + plate::kMaxX) / 2, 0, (plate::kMinZ + plate::kMaxZ) / 2};
}

// Moves to the plate's middle before scaling: a point one stud pitch to +x of it and one up lands
// at (20, -20, 0).
Vec3 toLDraw(Vec3 game) {
  const Vec3 d = (game - kPlateMiddle) * kLDrawUnitsPerUnit;
  return {d.x, -d.y, d.z};
}

// Undoes toLDraw in reverse order, so the middle is added last, in game units.
Vec3 fromLDraw(Vec3 l) { return Vec3(l.x, -l.y, l.z) / kLDrawUnitsPerUnit + kPlateMiddle; }

// The flip is its own inverse, so the same call converts in both directions. Turns about y come
// out unchanged, while tilts about x or z change direction.
glm::mat3 mirroredY(const glm::mat3& r) {
  const glm::mat3 flip(1, 0, 0, 0, -1, 0, 0, 0, 1);
  return flip * r * flip;
}

// Needs the catalogue's kinds numbered from 1 without gaps and in order: kind 1 is row 0. The
// index is not checked.
const LDrawKind& ldrawKindOf(const BrickKind& kind) { return table()[std::size_t(kind.kind - 1)]; }

// A label that matches no sharing kind is not an error: the first row with the part still wins.
// Null means that no row has the part as its main one.
const LDrawKind* ldrawKindForPart(std::string_view file, std::string_view label) {
  const std::string f = normalisedPart(file);
  const LDrawKind* first = nullptr;
  for (const LDrawKind& row : table()) {
    if (row.part != f) continue;
    if (!label.empty() && findBrickKind(row.kind)->displayName == label) return &row;
    if (!first) first = &row;
  }
  return first;
}

bool isLDrawCompanion(std::string_view file) {
  const std::string f = normalisedPart(file);
  for (const LDrawKind& row : table())
    for (const LDrawCompanion& p : row.more)
      if (p.file == f) return true;
  return false;
}

const std::vector<LDrawColour>& ldrawColours() { return kColours; }

// Null for a code outside the list, such as 16 and 24, which LDraw reserves for the inherited main
// and edge colours.
const LDrawColour* findLDrawColour(int code) {
  for (const LDrawColour& l : kColours)
    if (l.code == code) return &l;
  return nullptr;
}

int ldrawColourFor(Color c) {
  for (const Owned& o : owned())
    if (same(o.colour, c)) return o.code;
  // The fallback looks at the whole list, codes already owned included, so such a colour may read
  // back as the owner of its code. On a tie the earlier entry stays.
  const LDrawColour* best = &kColours[0];
  for (const LDrawColour& l : kColours)
    if (difference(c, colourOf(l)) < difference(c, colourOf(*best))) best = &l;
  return best->code;
}

std::optional<Color> gameColourFor(int code) {
  // Owners come first because the pairing may have given a colour a code that lies nearer to
  // another palette colour; going by distance alone would then read back the wrong one. This is
  // also the only way a kind's own tint is returned.
  for (const Owned& o : owned())
    if (o.code == code) return o.colour;
  // A direct colour carries 2 in its top byte and RGB below: 0x2FF8000 gives red 0xFF, green 0x80
  // and blue 0.
  Color wanted;
  if (const LDrawColour* l = findLDrawColour(code))
    wanted = colourOf(*l);
  else if ((code >> 24) == 2)
    wanted = Color::bytes((code >> 16) & 0xFF, (code >> 8) & 0xFF, code & 0xFF, 255);
  else
    return std::nullopt;
  // Starts from the first palette colour, so the palette must not be empty.
  Color best = paletteColors()[0].color;
  for (const NamedColor& n : paletteColors())
    if (difference(wanted, n.color) < difference(wanted, best)) best = n.color;
  return best;
}

}  // namespace tess::content
