// Exports of a build holding every kind, read back: the glTF with a loader (and the
// official validator where it is installed), the STL as closed shells of the right size,
// the LDraw file line by line.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/brick_meshes.h"
#include "content/export/build_export.h"

namespace tess::content {
namespace {

namespace fs = std::filesystem;

// Lays the kinds out seven to a row, 4 units apart, with turn, height and colours varying by index
// so that swapped axes or mixed-up bricks show. Index 9 stands at (-4, 0.7728, -8), turned 90
// degrees, coloured (0, 1, 0.33). The kind pointers refer to the catalogue, so the build does not
// own them.
ExportBuild everyKind() {
  ExportBuild b;
  for (const BrickKind& k : brickKinds()) {
    const int i = k.kind - 1;
    Quat turn = glm::angleAxis(glm::radians(90.f * float(i % 4)), Vec3(0, 1, 0));
    b.bricks.push_back({.kind = &k,
                        .position = {-12 + 4 * float(i % 7), 0.7728f * float(i % 2), -12 + 4 * float(i / 7)},
                        .rotation = turn,
                        .colour = {float(i % 3) / 2, float(i % 5) / 4, float(i % 7) / 6, 1},
                        .insertColour = {0.2f, 0.4f, 0.9f, 1}});
  }
  return b;
}

// Gives each test paths in the temporary folder and removes them in TearDown, which also runs
// after a failed ASSERT. The process id keeps runs side by side from sharing files.
class Export : public ::testing::Test {
 protected:
  fs::path file(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("tess_export_" + std::to_string(::getpid()) + "_" + name);
    // Recorded before anything is written; removing a path that was never created does no harm.
    written_.push_back(p);
    return p;
  }
  void TearDown() override {
    for (auto& p : written_) fs::remove(p);
  }
  std::vector<fs::path> written_;
};

TEST_F(Export, TheFormatFollowsTheExtension) {
  EXPECT_EQ(exportFormatFor("a.glb"), ExportFormat::Glb);
  // The extension is matched without regard to case, and the dot in the folder name must not be
  // taken for its start.
  EXPECT_EQ(exportFormatFor("dir.x/A.STL"), ExportFormat::Stl);
  EXPECT_EQ(exportFormatFor("b.ldr"), ExportFormat::LDraw);
  std::string error;
  EXPECT_FALSE(exportBuild(everyKind(), file("c.obj").string(), &error));
  EXPECT_NE(error.find("unknown export format"), std::string::npos);
  // The format is valid here, so this failure comes from the file that cannot be opened.
  EXPECT_FALSE(exportBuild(everyKind(), "/nonexistent-folder/x.stl", &error));
}

TEST_F(Export, GlbReadsBackWithANodePerBrickAndItsColours) {
  const ExportBuild build = everyKind();
  const std::string path = file("all.glb").string();
  std::string error;
  ASSERT_TRUE(writeGlb(build, path, &error)) << error;

  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &err, &warn, path)) << err;
  ASSERT_EQ(model.scenes.size(), 1u);
  // Only top-level nodes count as bricks. An insert hangs below its brick as a child, so it does
  // not raise this number.
  ASSERT_EQ(model.scenes[0].nodes.size(), build.bricks.size());
  int inserts = 0;
  for (std::size_t i = 0; i < build.bricks.size(); ++i) {
    const ExportBrick& b = build.bricks[i];
    // The scene lists node indices, not nodes. Going through that list gives the bricks in build
    // order even if child nodes sit between them in model.nodes.
    const tinygltf::Node& n = model.nodes[std::size_t(model.scenes[0].nodes[i])];
    EXPECT_EQ(n.name, b.kind->templateName);
    ASSERT_EQ(n.translation.size(), 3u);
    EXPECT_FLOAT_EQ(float(n.translation[0]), b.position.x);
    EXPECT_FLOAT_EQ(float(n.translation[2]), -b.position.z) << "right-handed: z mirrored";
    const auto& colour = model.materials[std::size_t(model.meshes[std::size_t(n.mesh)].primitives[0].material)]
                             .pbrMetallicRoughness.baseColorFactor;
    EXPECT_NEAR(colour[0], b.colour.r, 1e-6);
    EXPECT_NEAR(colour[1], b.colour.g, 1e-6);
    // An insert is counted from the children of its brick's node, so it moves and turns along with
    // the brick.
    inserts += int(n.children.size());
  }
  EXPECT_EQ(inserts, 2) << "the window and the door carry their insert";
}

// The validator lives in build/tools/gltf-validator (scripts/setup installs it when npm is
// there), or in the folder TESSELLON_GLTF_VALIDATOR names.
TEST_F(Export, GlbPassesTheOfficialValidatorWhereItIsInstalled) {
  const char* given = std::getenv("TESSELLON_GLTF_VALIDATOR");
  const std::string folder = given ? given : TESS_SOURCE_DIR "/build/tools/gltf-validator";
  if (!fs::exists(fs::path(folder) / "node_modules" / "gltf-validator"))
    GTEST_SKIP() << "the glTF validator is not installed";
  const std::string path = file("valid.glb").string();
  ASSERT_TRUE(writeGlb(everyKind(), path, nullptr));
  const std::string report = file("report.txt").string();
  // NODE_PATH lets the script load the module from the chosen folder. Its output goes to the
  // report file, which is read back below so that a failure can show it.
  const std::string cmd = "NODE_PATH='" + folder + "/node_modules' node '" +
                          TESS_SOURCE_DIR "/tests/content/validate_gltf.js' '" + path + "' > '" +
                          report + "'";
  const int status = std::system(cmd.c_str());
  std::ifstream in(report);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(status, 0) << s.str();
  EXPECT_NE(s.str().find("\"numErrors\":0"), std::string::npos) << s.str();
}

struct Triangle {
  Vec3 v[3];
};

// Reads a binary STL: an 80-byte header, a 4-byte triangle count, then 50 bytes per triangle. The
// count goes to declared, while the triangles are taken from the file's real length, so comparing
// the two exposes a wrong count or a truncated file.
std::vector<Triangle> readStl(const std::string& path, std::uint32_t* declared) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<Triangle> out;
  // Too short to hold the header and count; declared keeps whatever the caller put in it.
  if (bytes.size() < 84) return out;
  std::memcpy(declared, bytes.data() + 80, 4);
  for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50) {
    Triangle t;
    // Skips the 12-byte normal and copies nine floats straight into the three corners, which needs
    // Vec3 to be three packed floats. The last 2 bytes of the record are ignored.
    std::memcpy(&t.v, bytes.data() + at + 12, 36);
    out.push_back(t);
  }
  return out;
}

TEST_F(Export, StlIsClosedOutwardFacingAndInMillimetres) {
  // One 2x4 brick alone: its size in millimetres is known.
  const BrickKind* brick = findBrickKindByName("Round Brick 2x4");
  ASSERT_TRUE(brick);
  const std::string one = file("one.stl").string();
  ASSERT_TRUE(writeStl({{{.kind = brick}}}, one, nullptr));
  std::uint32_t declared = 0;
  auto tris = readStl(one, &declared);
  ASSERT_EQ(tris.size(), declared);
  // Inverted start values, so the first corner sets both ends of the box.
  Vec3 lo(1e9f), hi(-1e9f);
  for (auto& t : tris)
    for (auto& v : t.v) lo = glm::min(lo, v), hi = glm::max(hi, v);
  EXPECT_NEAR(hi.x - lo.x, 16, 0.01) << "two studs of 8 mm";
  EXPECT_NEAR(hi.y - lo.y, 32, 0.01) << "four studs of 8 mm";
  EXPECT_NEAR(lo.z, 0, 0.01) << "standing on z = 0";
  // In the file z points up, so the brick's height, stud included, is measured along z and its
  // length along y.
  EXPECT_NEAR(hi.z, (kBrickHeight + kStudHeight) * kStlMillimetresPerUnit, 0.01);

  // Every kind at once: each directed edge is met by its reverse (closed shells), and the
  // signed volume is positive (facing out).
  const std::string all = file("all.stl").string();
  ASSERT_TRUE(writeStl(everyKind(), all, nullptr));
  tris = readStl(all, &declared);
  ASSERT_EQ(tris.size(), declared);
  // Rounds to a thousandth of a millimetre, so corners shared by two triangles get equal keys
  // despite float noise: 7.9999 and 8.0001 differ, but 8.0001 and 8.0002 both give 8000.
  auto key = [](Vec3 v) {
    return std::make_tuple(std::lround(v.x * 1000), std::lround(v.y * 1000), std::lround(v.z * 1000));
  };
  std::map<std::pair<decltype(key(Vec3())), decltype(key(Vec3()))>, int> edges;
  double volume = 0;
  for (auto& t : tris) {
    for (int k = 0; k < 3; ++k) {
      auto a = key(t.v[k]), b = key(t.v[(k + 1) % 3]);
      // Each edge counts up in its own direction and down in the reverse one. Where two
      // neighbouring triangles run along it in opposite directions both entries end at 0; a hole,
      // or a triangle turned the wrong way, leaves something other than 0.
      edges[{a, b}] += 1;
      edges[{b, a}] -= 1;
    }
    // The same signed tetrahedron sum as for the meshes, here over all shells at once, so it shows
    // the overall facing and not that of each brick.
    volume += glm::dot(t.v[0], glm::cross(t.v[1], t.v[2])) / 6.0;
  }
  int open = 0;
  for (auto& [e, n] : edges) open += n != 0;
  EXPECT_EQ(open, 0) << "edges met by no reverse edge";
  EXPECT_GT(volume, 0);
}

TEST_F(Export, LDrawHasALinePerBrickWithItsPartColourAndPlace) {
  const ExportBuild build = everyKind();
  const std::string path = file("all.ldr").string();
  ASSERT_TRUE(writeLDraw(build, path, nullptr));
  std::ifstream in(path);
  std::vector<std::vector<std::string>> parts;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    // Keeps only lines of type 1, which place a part; comments and other line types are passed
    // over.
    if (!w.empty() && w[0] == "1") parts.push_back(w);
  }
  ASSERT_EQ(parts.size(), build.bricks.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const ExportBrick& b = build.bricks[i];
    // The fields are type, colour, three coordinates, nine numbers of the rotation matrix and the
    // part's file name: 1 + 1 + 3 + 9 + 1 = 15.
    ASSERT_EQ(parts[i].size(), 15u);
    EXPECT_EQ(parts[i][14], ldrawPartFor(*b.kind));
    EXPECT_EQ(std::stoi(parts[i][1]), ldrawColourFor(b.colour));
    EXPECT_NEAR(std::stof(parts[i][2]), b.position.x * kLDrawUnitsPerUnit, 0.01);
    EXPECT_NEAR(std::stof(parts[i][3]), -(b.position.y + b.kind->bodyHeight) * kLDrawUnitsPerUnit, 0.01)
        << "LDraw's y points down; parts hang from their top";
    EXPECT_NEAR(std::stof(parts[i][4]), b.position.z * kLDrawUnitsPerUnit, 0.01);
  }
  // Stock parts for stock bricks; pure colours map to the standard codes.
  EXPECT_EQ(ldrawPartFor(*findBrickKindByName("Round Brick 2x4")), "3001.dat");
  EXPECT_EQ(ldrawPartFor(*findBrickKindByName("Round Brick 1x1.327")), "3005.dat");
  EXPECT_EQ(ldrawColourFor({1, 1, 1, 1}), 15);
  // This red is not a pure one, so the mapping has to accept a colour near the standard shade.
  EXPECT_EQ(ldrawColourFor({0.8f, 0.1f, 0.04f, 1}), 4);
}

}  // namespace
}  // namespace tess::content
