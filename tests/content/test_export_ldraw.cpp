// LDraw both ways. The export is checked against facts about the real parts (their size
// and where their origin sits, written down here by hand) and LDraw's colour table; the
// import must give back the build that was exported, and say what it left out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "content/export/build_export.h"
#include "content/export/ldraw_import.h"
#include "content/export/ldraw_table.h"
#include "content/palette.h"
#include "engine/math.h"
#include "export_builds.h"

namespace tess::content {
namespace {

namespace fs = std::filesystem;

// The body of each part in its own space, LDraw units (-y up): its extent along x, y, z.
// Bricks and plates hang from the top centre of their body; the two slopes hang from the
// middle of their studded back row, their slope falling toward -z; the cheese slope stands
// on its base and is 2/3 of a brick high; a minifigure hangs from its torso's top, its feet
// three bricks below.
struct PartFact {
  const char* file;
  float x0, x1, y0, y1, z0, z1;
  bool gameHeight = true;  // as tall as the kind it stands for
};

const PartFact kParts[] = {
    {"3005.dat", -10, 10, 0, 24, -10, 10},          {"3004.dat", -20, 20, 0, 24, -10, 10},
    {"3622.dat", -30, 30, 0, 24, -10, 10},          {"3010.dat", -40, 40, 0, 24, -10, 10},
    {"3009.dat", -60, 60, 0, 24, -10, 10},          {"3003.dat", -20, 20, 0, 24, -20, 20},
    {"3002.dat", -30, 30, 0, 24, -20, 20},          {"3001.dat", -40, 40, 0, 24, -20, 20},
    {"2456.dat", -60, 60, 0, 24, -20, 20},          {"3024.dat", -10, 10, 0, 8, -10, 10},
    {"3023b.dat", -20, 20, 0, 8, -10, 10},          {"3623.dat", -30, 30, 0, 8, -10, 10},
    {"3710.dat", -40, 40, 0, 8, -10, 10},           {"3022.dat", -20, 20, 0, 8, -20, 20},
    {"3020.dat", -40, 40, 0, 8, -20, 20},           {"11212.dat", -30, 30, 0, 8, -30, 30},
    {"3031.dat", -40, 40, 0, 8, -40, 40},           {"3070b.dat", -10, 10, 0, 8, -10, 10},
    {"3069b.dat", -20, 20, 0, 8, -10, 10},          {"3068b.dat", -20, 20, 0, 8, -20, 20},
    {"87079.dat", -40, 40, 0, 8, -20, 20},          {"3062b.dat", -10, 10, 0, 24, -10, 10},
    {"6141.dat", -10, 10, 0, 8, -10, 10},           {"3941.dat", -20, 20, 0, 24, -20, 20},
    {"3039.dat", -20, 20, 0, 24, -30, 10},          {"3298.dat", -20, 20, 0, 24, -50, 10},
    {"54200.dat", -10, 10, -16, 0, -10, 10, false}, {"4490.dat", -30, 30, 0, 24, -10, 10},
    {"51239.dat", -30, 30, 0, 72, -10, 10},         {"3579.dat", -30, 30, 0, 96, -10, 10},
    {"973.dat", -20, 20, -24, 72, -10, 10, false},
};

std::optional<Color> paletteColourNamed(std::string_view label) {
  for (const NamedColor& n : paletteColors())
    if (n.label == label) return n.color;
  return std::nullopt;
}

const PartFact* factFor(const std::string& file) {
  for (const PartFact& f : kParts)
    if (file == f.file) return &f;
  return nullptr;
}

// LDConfig.ldr's values for the codes the palette takes, and which colour takes which.
struct ColourFact {
  const char* palette;
  int code;
  int rgb;
};

const ColourFact kColours[] = {
    {"White", 15, 0xF4F4F4},        {"Cream", 78, 0xFFC995},
    {"Light Aqua", 118, 0x9CD6CC},  {"Bright Yellow", 14, 0xFAC80A},
    {"Light Pink", 77, 0xFECCCF},   {"Lime", 115, 0xB7D425},
    {"Tan", 19, 0xD7BA8C},          {"Light Blue", 212, 0x9DC3F7},
    {"Lavender", 31, 0xCDA4DE},     {"Bright Orange", 462, 0xF58624},
    {"Light Gray", 71, 0x969696},   {"Bright Green", 10, 0x58AB41},
    {"Azure", 321, 0x469BC3},       {"Nougat", 92, 0xBB805A},
    {"Coral", 12, 0xF06D61},        {"Sand Green", 378, 0x708E7C},
    {"Bright Pink", 5, 0xD3359D},   {"Medium Blue", 73, 0x7396C8},
    {"Dark Orange", 366, 0xD86D2C}, {"Gray", 72, 0x646464},
    {"Green", 2, 0x00852B},         {"Red", 4, 0xB40000},
    {"Blue", 23, 0x0E3E9A},         {"Magenta", 26, 0x901F76},
    {"Purple", 22, 0x671F81},       {"Brown", 70, 0x5F3109},
    {"Dark Red", 320, 0x720012},    {"Dark Blue", 272, 0x19325A},
    {"Black", 0, 0x1B2A34},
};

// The plate and no more: the test's bricks stand on it.
constexpr PlayArea kArea{plate::kMinX, plate::kMaxX, plate::kMinZ, plate::kMaxZ};

using test::everyKindAtEveryTurn;

struct Placed {
  int colour;
  Vec3 p;
  glm::mat3 m;
  std::string file;
};

std::vector<Placed> typeOneLines(const std::string& text) {
  std::vector<Placed> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream w(line);
    int type = -1;
    w >> type;
    if (type != 1) continue;
    Placed p;
    w >> p.colour >> p.p.x >> p.p.y >> p.p.z;
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) w >> p.m[col][row];
    w >> p.file;
    out.push_back(p);
  }
  return out;
}

std::string exported(const ExportBuild& build) {
  const fs::path path =
      fs::temp_directory_path() / ("tess_ldraw_" + std::to_string(::getpid()) + ".ldr");
  EXPECT_TRUE(writeLDraw(build, path.string(), nullptr));
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  fs::remove(path);
  return s.str();
}

TEST(LDraw, EachKindIsARealPartAtItsOwnOriginOnTheGridAtEveryTurn) {
  const ExportBuild build = everyKindAtEveryTurn();
  const auto lines = typeOneLines(exported(build));
  std::size_t at = 0, n = 0;
  for (const ExportBrick& b : build.bricks) {
    const bool across = n++ % 2 == 1;
    const LDrawKind& row = ldrawKindOf(*b.kind);
    ASSERT_LT(at, lines.size());
    const Placed& main = lines[at];
    at += 1 + row.more.size();
    const std::string what =
        std::string(b.kind->displayName) + " turned " + std::to_string((n - 1) % 4);
    const PartFact* fact = factFor(main.file);
    ASSERT_TRUE(fact) << what << ": " << main.file << " is not a part we know";
    // The part's body placed by the line, against the brick's body in LDraw space.
    Vec3 lo(1e9f), hi(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local(corner & 1 ? fact->x1 : fact->x0, corner & 2 ? fact->y1 : fact->y0,
                       corner & 4 ? fact->z1 : fact->z0);
      const Vec3 world = main.p + main.m * local;
      lo = glm::min(lo, world), hi = glm::max(hi, world);
    }
    const float halfX = float(across ? b.kind->cellsZ : b.kind->cellsX) * 10,
                halfZ = float(across ? b.kind->cellsX : b.kind->cellsZ) * 10;
    const Vec3 pivot = toLDraw(b.position);
    EXPECT_NEAR(lo.x, pivot.x - halfX, 0.01) << what;
    EXPECT_NEAR(hi.x, pivot.x + halfX, 0.01) << what;
    EXPECT_NEAR(lo.z, pivot.z - halfZ, 0.01) << what;
    EXPECT_NEAR(hi.z, pivot.z + halfZ, 0.01) << what;
    EXPECT_NEAR(hi.y, pivot.y, 0.01) << what << ": standing where the brick stands";
    if (fact->gameHeight) {
      EXPECT_NEAR(hi.y - lo.y, b.kind->bodyHeight * kLDrawUnitsPerUnit, 0.01) << what;
    }
    // On the LDraw grid: whole half-studs across, whole plates up.
    EXPECT_EQ(std::fmod(main.p.x, 10.f), 0.f) << what << " x " << main.p.x;
    EXPECT_EQ(std::fmod(main.p.z, 10.f), 0.f) << what << " z " << main.p.z;
    EXPECT_EQ(std::fmod(main.p.y, 8.f), 0.f) << what << " y " << main.p.y;
    if (b.kind->shape == BrickShape::Slope) {
      // The slope falls where the game's does: toward the brick's own -z.
      const Vec3 fall = main.m * Vec3(0, 0, -1),
                 gameFall = glm::mat3_cast(b.rotation) * Vec3(0, 0, -1);
      EXPECT_NEAR(glm::distance(fall, Vec3(gameFall.x, -gameFall.y, gameFall.z)), 0, 1e-4) << what;
    }
  }
  EXPECT_EQ(at, lines.size());
  // A figure is the whole figure; stock parts by their current names.
  const std::string text = exported({{{.kind = findBrickKindByName("Character Figure")}}});
  for (const char* part :
       {"973.dat", "3815.dat", "3816.dat", "3817.dat", "3818.dat", "3819.dat", "3626c.dat"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  for (const char* moved : {" 3023.dat", " 4073.dat", " 3038.dat", " 60596.dat", " 3626b.dat"})
    EXPECT_EQ(text.find(moved), std::string::npos) << moved;
}

TEST(LDraw, WindowsAndDoorsCarryTheirInsertInTheInsertsColour) {
  const BrickKind* window = findBrickKindByName("Round Brick Window 3x1 out");
  const BrickKind* door = findBrickKindByName("Round Brick Door 3x1 out");
  const Color red = paletteColors()[21].color, white = paletteColors()[0].color;
  const std::string text =
      exported({{{.kind = window, .colour = white, .insertColour = red},
                 {.kind = door, .position = {2, 0, 0}, .colour = white, .insertColour = red}}});
  std::istringstream in(text);
  int quads = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("4 4 ", 0) == 0) ++quads;
  EXPECT_EQ(quads, 6 + 12) << "a pane; a leaf and its knob\n" << text;
}

TEST(LDraw, PaletteColoursTakeTheirNearestCodesInLDConfig) {
  std::map<int, std::string> taken;
  for (const ColourFact& f : kColours) {
    const auto c = paletteColourNamed(f.palette);
    ASSERT_TRUE(c) << f.palette;
    EXPECT_EQ(ldrawColourFor(*c), f.code) << f.palette;
    const LDrawColour* l = findLDrawColour(f.code);
    ASSERT_TRUE(l) << f.code;
    EXPECT_EQ((l->r << 16) | (l->g << 8) | l->b, f.rgb) << l->name << " as LDConfig gives it";
    EXPECT_TRUE(taken.emplace(f.code, f.palette).second) << f.palette << " and " << taken[f.code];
  }
  EXPECT_EQ(taken.size(), paletteColors().size());
  EXPECT_EQ(ldrawColourFor(findBrickKindByName("Character Figure")->ownColour),
            ldrawColourFor(findBrickKindByName("Character Figure")->ownColour));
  EXPECT_NE(ldrawColourFor(findBrickKindByName("Character Figure")->ownColour),
            ldrawColourFor(paletteColors()[3].color))
      << "an unpainted figure comes back unpainted";
}

TEST(LDraw, AnExportedBuildComesBackAsTheSameBuild) {
  const ExportBuild build = everyKindAtEveryTurn();
  LDrawImport imported;
  std::string error;
  ASSERT_TRUE(readLDraw(exported(build), kArea, &imported, &error)) << error;
  EXPECT_EQ(leftOutMessage(imported), "");
  ASSERT_EQ(imported.bricks.size(), build.bricks.size());
  for (std::size_t i = 0; i < build.bricks.size(); ++i) {
    const ExportBrick& b = build.bricks[i];
    const saves::BrickRecord& r = imported.bricks[i];
    const std::string what = std::string(b.kind->displayName) + " #" + std::to_string(i);
    EXPECT_EQ(r.name, std::string(b.kind->templateName) + "(Clone)") << what;
    EXPECT_NEAR(glm::distance(r.position, b.position), 0, 1e-4) << what;
    EXPECT_NEAR(std::abs(glm::dot(eulerToQuat(r.angles), b.rotation)), 1, 1e-5) << what;
    EXPECT_NEAR(r.color.r, b.colour.r, 1e-6) << what;
    EXPECT_NEAR(r.color.g, b.colour.g, 1e-6) << what;
    EXPECT_NEAR(r.color.b, b.colour.b, 1e-6) << what;
  }
}

TEST(LDraw, WhatCannotBeABrickIsLeftOutAndCountedInOneMessage) {
  // A 2x4 on the grid (1 0 0 / 0 1 0 / 0 0 1 lies along x), then one of each
  // leftover, and a minifigure whose parts make one figure.
  const std::string model =
      "0 Made by hand\n"
      "0\n"
      "1 4 0 -24 0 1 0 0 0 1 0 0 0 1 3001.dat\n"
      "1 4 0 -24 0 1 0 0 0 1 0 0 0 1 9999.dat\n"
      "1 4 5 -24 0 1 0 0 0 1 0 0 0 1 3001.dat\n"
      "1 4 0 -48 0 0.7071 0 0.7071 0 1 0 -0.7071 0 0.7071 3001.dat\n"
      "1 4 4000 -24 0 1 0 0 0 1 0 0 0 1 3001.dat\n"
      "1 14 100 -72 110 1 0 0 0 1 0 0 0 1 973.dat\n"
      "1 14 100 -40 110 1 0 0 0 1 0 0 0 1 3815.dat\n"
      "1 14 100 -28 110 1 0 0 0 1 0 0 0 1 3816.dat\n"
      "1 14 100 -96 110 1 0 0 0 1 0 0 0 1 3626c.dat\n";
  LDrawImport m;
  std::string error;
  ASSERT_TRUE(readLDraw(model, kArea, &m, &error)) << error;
  ASSERT_EQ(m.bricks.size(), 2u);
  EXPECT_EQ(m.bricks[0].name, "Round Brick 2x4(Clone)")
      << "the first kind with the part, turned to fit";
  EXPECT_EQ(m.bricks[0].angles.y, 270);
  EXPECT_EQ(m.bricks[0].color.r, paletteColors()[21].color.r) << "LDraw's red is the palette's red";
  EXPECT_EQ(m.bricks[1].name, "Character Figure(Clone)");
  EXPECT_EQ(leftOutMessage(m),
            "left out 1 part with no brick kind, 1 part off the grid, 1 part not on a quarter turn "
            "and 1 part "
            "outside the plate");
}

// Any white space separates words, a vertical tab too (a fuzz finding: the name was looked
// for after spaces and tabs only, past the end of the line).
TEST(LDraw, APartNameAfterAnyWhiteSpaceIsRead) {
  LDrawImport m;
  std::string error;
  ASSERT_TRUE(readLDraw(
      "1 4 0 -24 0 1 0 0 0 1 0 0 0 1\v3001.dat\n1 4 0 -24 0 0 0 1 0 1 0 -1 0\v0\v3001.dat \n",
      kArea, &m, &error))
      << error;
  ASSERT_EQ(m.bricks.size(), 2u);
}

TEST(LDraw, AModelMadeInABrickEditorStandsOnThePlate) {
  // As an editor lays a first layer: origins (their tops) at y 0, bodies below it.
  const std::string model =
      "1 4 0 0 0 1 0 0 0 1 0 0 0 1 3001.dat\n"
      "1 1 0 -24 0 1 0 0 0 1 0 0 0 1 3001.dat\n";
  LDrawImport m;
  std::string error;
  ASSERT_TRUE(readLDraw(model, kArea, &m, &error)) << error;
  ASSERT_EQ(m.bricks.size(), 2u);
  EXPECT_NEAR(m.bricks[0].position.y, 0, 1e-5);
  EXPECT_NEAR(m.bricks[1].position.y, kBrickHeight, 1e-5);
}

TEST(LDraw, SubmodelsOfAnMpdArePlacedAndColouredByTheLinesThatPlaceThem) {
  const std::string mpd =
      "0 FILE main.ldr\n"
      "1 1 0 0 0 1 0 0 0 1 0 0 0 1 wall.ldr\n"
      "1 4 0 -24 0 1 0 0 0 1 0 0 0 1 Wall.ldr\n"
      "0 NOFILE\n"
      "0 FILE wall.ldr\n"
      "1 16 -10 -24 -10 1 0 0 0 1 0 0 0 1 3005.dat\n"
      "0 NOFILE\n";
  LDrawImport m;
  std::string error;
  ASSERT_TRUE(readLDraw(mpd, kArea, &m, &error)) << error;
  ASSERT_EQ(m.bricks.size(), 2u);
  EXPECT_NEAR(m.bricks[1].position.y - m.bricks[0].position.y, kBrickHeight, 1e-5);
  EXPECT_EQ(m.bricks[0].color.b, paletteColors()[22].color.b) << "blue, from the placing line";
  EXPECT_EQ(m.bricks[1].color.r, paletteColors()[21].color.r) << "red";
}

// A submodel placed within itself is left out, not followed for ever (a fuzz finding), and
// submodels that multiply past a million parts are refused rather than placed.
TEST(LDraw, SubmodelsThatLoopOrMultiplyEndInTime) {
  LDrawImport m;
  std::string error;
  const std::string loop =
      "0 FILE main.ldr\n"
      "1 4 0 -24 0 1 0 0 0 1 0 0 0 1 3001.dat\n"
      "1 1 0 0 0 1 0 0 0 1 0 0 0 1 main.ldr\n"
      "1 1 0 0 0 1 0 0 0 1 0 0 0 1 Main.ldr\n";
  ASSERT_TRUE(readLDraw(loop, kArea, &m, &error)) << error;
  EXPECT_EQ(m.bricks.size(), 1u);
  EXPECT_EQ(m.noKind, 2);
  std::string doubling = "0 FILE m0\n1 4 0 -24 0 1 0 0 0 1 0 0 0 1 3001.dat\n";
  for (int i = 1; i <= 24; ++i) {
    const std::string sub = "m" + std::to_string(i);
    doubling = "0 FILE " + sub + "\n1 1 0 0 0 1 0 0 0 1 0 0 0 1 m" + std::to_string(i - 1) +
               "\n1 1 0 0 0 1 0 0 0 1 0 0 0 1 m" + std::to_string(i - 1) + "\n" + doubling;
  }
  EXPECT_FALSE(readLDraw(doubling, kArea, &m, &error));
  EXPECT_EQ(error, "the model places more than 1,000,000 parts");
}

TEST(LDraw, AFileThatIsNotLDrawIsRefusedWithAReason) {
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"prose", "Dear reader,\nthis is a letter.\n", "line 1 does not read as LDraw"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binary data"},
      {"nothing", "", "no LDraw lines"},
      {"a short line", "1 4 0 0 0 1 0 0\n", "line 1 does not read"},
      {"comments only", "0 just a title\n", "holds no parts"},
  };
  for (const Case& c : cases) {
    LDrawImport m;
    std::string error;
    EXPECT_FALSE(readLDraw(c.text, kArea, &m, &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace tess::content
