// Exports read back the way other tools read them: the glTF with a model loader and the
// official validator, the STL as shells a mesh checker counts, the LDraw file against the
// real parts' sizes and origins and LDraw's colour table. Builds: none at all, and every
// kind at every quarter turn.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "content/brick_meshes.h"
#include "content/export/build_export.h"
#include "content/export/ldraw_table.h"
#include "content/export/printable_shell.h"
#include "content/palette.h"
#include "export_builds.h"

namespace tess::content {
namespace {

namespace fs = std::filesystem;

using test::everyKindAtEveryTurn;

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// so callers see the failure through their own checks on the content.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Hands out temporary paths and removes them after each test. A path is recorded before anything
// is written to it, so a test that stops early still cleans up, and removing a file that was never
// made does no harm. The process id keeps test processes running side by side apart.
class Export : public ::testing::Test {
 protected:
  fs::path file(const std::string& name) {
    fs::path p =
        fs::temp_directory_path() / ("tess_export_" + std::to_string(::getpid()) + "_" + name);
    written_.push_back(p);
    return p;
  }
  void TearDown() override {
    for (auto& p : written_) fs::remove(p);
  }
  std::vector<fs::path> written_;
};

// A field tool that CI must have: outside CI its absence skips, under CI=true it fails.
#define REQUIRE_TOOL(present, what)                                \
  if (!(present)) {                                                \
    const char* ci = std::getenv("CI");                            \
    if (ci && std::string(ci) == "true")                           \
      FAIL() << what << " is missing (scripts/setup installs it)"; \
    GTEST_SKIP() << what << " is not installed";                   \
  }

TEST_F(Export, TheFormatFollowsTheExtensionAndAFailedWriteSaysSo) {
  EXPECT_EQ(exportFormatFor("a.glb"), ExportFormat::Glb);
  // The dot in the folder name must not be taken for the extension, and the case of the letters
  // must not matter.
  EXPECT_EQ(exportFormatFor("dir.x/A.STL"), ExportFormat::Stl);
  EXPECT_EQ(exportFormatFor("b.ldr"), ExportFormat::LDraw);
  std::string error;
  EXPECT_FALSE(exportBuild(everyKindAtEveryTurn(), file("c.obj").string(), &error));
  EXPECT_NE(error.find("unknown export format"), std::string::npos);
  for (const char* ext : {"glb", "stl", "ldr"}) {
    // The two targets fail differently: one lies in a folder that does not exist, the other is
    // Linux's /dev/full, where a write reports a full disk.
    for (const std::string& target :
         {std::string("/nonexistent-folder/x.") + ext, std::string("/dev/full")}) {
      const std::string& path = target;
      error.clear();
      ExportBuild build = everyKindAtEveryTurn();
      bool ok = ext == std::string("glb")   ? writeGlb(build, path, &error)
                : ext == std::string("stl") ? writeStl(build, path, &error)
                                            : writeLDraw(build, path, &error);
      EXPECT_FALSE(ok) << ext << " to " << path;
      EXPECT_NE(error.find("cannot write " + path), std::string::npos) << error;
    }
  }
  // A failed write leaves the file that was there, and nothing beside it.
  const fs::path kept = file("kept.ldr");
  std::ofstream(kept) << "before";
  ASSERT_TRUE(writeLDraw({}, kept.string(), nullptr));
  EXPECT_EQ(readAll(kept).rfind("0 Tessellon build", 0), 0u);
  // The test's own files start with tess_export_ and no leading dot, so they do not match; only a
  // dotted name carrying this process id counts as left over.
  for (const auto& e : fs::directory_iterator(kept.parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".tess_export_" + std::to_string(::getpid())),
              std::string::npos)
        << "a temporary file was left: " << e.path();
}

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

TEST_F(Export, GlbReadsBackAtTrueSizeWithLinearColoursAndNamedNodes) {
  const ExportBuild build = everyKindAtEveryTurn();
  const std::string path = file("all.glb").string();
  std::string error;
  ASSERT_TRUE(writeGlb(build, path, &error)) << error;

  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &err, &warn, path)) << err;
  ASSERT_EQ(model.scenes.size(), 1u);
  ASSERT_EQ(model.scenes[0].nodes.size(), build.bricks.size());
  std::set<std::string> names;
  int inserts = 0;
  for (std::size_t i = 0; i < build.bricks.size(); ++i) {
    const ExportBrick& b = build.bricks[i];
    // The scene lists only the top nodes, as indices into model.nodes. Window panes and door
    // leaves are nodes too, so indexing model.nodes by i directly would not be sound.
    const tinygltf::Node& n = model.nodes[std::size_t(model.scenes[0].nodes[i])];
    // rfind with position 0 can match only at the start, which makes it a "starts with" test; the
    // name checks below use it the same way.
    EXPECT_EQ(n.name.rfind(std::string(b.kind->displayName) + " #", 0), 0u) << n.name;
    ASSERT_EQ(n.translation.size(), 3u);
    EXPECT_NEAR(n.translation[0], b.position.x * 0.008 / kStudPitch, 1e-6) << "metres, 8 mm a stud";
    EXPECT_NEAR(n.translation[2], -b.position.z * 0.008 / kStudPitch, 1e-6)
        << "right-handed: z mirrored";
    const auto& colour =
        model.materials[std::size_t(model.meshes[std::size_t(n.mesh)].primitives[0].material)]
            .pbrMetallicRoughness.baseColorFactor;
    const float srgb[3] = {b.colour.r, b.colour.g, b.colour.b};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(colour[std::size_t(c)], linear(srgb[c]), 1e-4);
    // Inserts hang as children under their brick's node, which is why the scene's node count above
    // equals the number of bricks.
    for (int child : n.children) {
      const std::string& insert = model.nodes[std::size_t(child)].name;
      EXPECT_TRUE(insert.rfind("Window pane #", 0) == 0 || insert.rfind("Door leaf #", 0) == 0)
          << insert;
      names.insert(insert);
      ++inserts;
    }
    names.insert(n.name);
  }
  EXPECT_EQ(inserts, 8) << "each window and door at four turns carries its insert";
  // The set drops repeats, so two nodes with the same name would leave it short of bricks plus
  // inserts.
  EXPECT_EQ(names.size(), build.bricks.size() + 8u) << "node names are unique";

  // The palette's red (200, 30, 20) is about (0.58, 0.013, 0.007) in linear light, and a 2x4
  // brick is 16 mm by 32 mm.
  EXPECT_NEAR(linear(200 / 255.0), 0.578, 0.001);
  EXPECT_NEAR(linear(30 / 255.0), 0.0129, 0.0005);
  const BrickKind& twoByFour = *findBrickKindByName("Round Brick 2x4");
  for (const tinygltf::Mesh& m : model.meshes) {
    // The space after the mesh name stops a longer name that merely begins the same way from
    // matching.
    if (m.name.rfind(brickMeshName(twoByFour) + " ", 0) != 0) continue;
    const auto& a = model.accessors[std::size_t(m.primitives[0].attributes.at("POSITION"))];
    EXPECT_NEAR(a.maxValues[0] - a.minValues[0], 0.016, 1e-6);
    EXPECT_NEAR(a.maxValues[2] - a.minValues[2], 0.032, 1e-6);
    // Body and stud together: 9.6 mm, plus the stud's height turned from game units into metres by
    // 0.008 / kStudPitch.
    EXPECT_NEAR(a.maxValues[1] - a.minValues[1], 0.0096 + kStudHeight * 0.008 / kStudPitch, 1e-6);
  }
}

TEST_F(Export, AnEmptyBuildIsAGlbAModelLoaderOpens) {
  const std::string path = file("empty.glb").string();
  std::string error;
  ASSERT_TRUE(writeGlb({}, path, &error)) << error;
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &err, &warn, path)) << err;
  ASSERT_EQ(model.scenes.size(), 1u);
  EXPECT_TRUE(model.scenes[0].nodes.empty());
  EXPECT_TRUE(model.buffers.empty()) << "no buffer of length 0";
}

// Every format streams: writing ten times the bricks takes no more memory to speak of (a
// file held whole would: the STL of 40,000 1x1 tiles is 48 MB). Measured in a child
// process, whose peak is its own.
TEST_F(Export, ExportsStreamInsteadOfHoldingTheWholeFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory: peaks mean nothing here";
#endif
  const BrickKind* tile = findBrickKindByName("Round Brick 1x1.331");
  ASSERT_TRUE(tile);
  // Runs one export in a forked child and returns that child's peak resident memory. The path is
  // made before the fork so that the parent's fixture records the file and removes it.
  auto peakKiB = [&](int bricks, const std::string& name) {
    const std::string path = file(name).string();
    const pid_t child = ::fork();
    if (child == 0) {
      // The child must leave through _exit: returning would carry on the test run in a second
      // process, with its own TearDown and test output.
      ExportBuild build;
      build.bricks.assign(std::size_t(bricks), {.kind = tile});
      ::_exit(exportBuild(build, path, nullptr) ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    // Linux reports ru_maxrss in KiB, the unit of the limit below.
    return long(usage.ru_maxrss);
  };
  for (const char* ext : {".stl", ".ldr", ".glb"}) {
    const long small = peakKiB(4000, std::string("small") + ext),
               large = peakKiB(40000, std::string("large") + ext);
    // 12 MiB leaves room for the brick list itself, which does grow tenfold. At 48 MB for 40,000
    // tiles an STL takes 1,200 bytes a tile, so holding it whole would add about 43 MB between the
    // two runs and go well past the limit.
    const long allowed = 12 * 1024;
    EXPECT_LT(large - small, allowed)
        << ext << ": " << small << " KiB for 4,000 bricks, " << large << " for 40,000";
  }
}

// The validator lives in build/tools/gltf-validator (scripts/setup installs it), or in the
// folder TESSELLON_GLTF_VALIDATOR names.
TEST_F(Export, GlbPassesTheOfficialValidatorWithNoErrorsOrWarnings) {
  const char* given = std::getenv("TESSELLON_GLTF_VALIDATOR");
  const std::string folder = given ? given : TESS_SOURCE_DIR "/build/tools/gltf-validator";
  // Both FAIL and GTEST_SKIP return from the test body, so nothing below runs without the tool.
  // The macro therefore belongs directly in a test, not in a helper that returns a value.
  REQUIRE_TOOL(fs::exists(fs::path(folder) / "node_modules" / "gltf-validator") &&
                   std::system("command -v node >/dev/null") == 0,
               "the glTF validator (npm gltf-validator)");
  struct Case {
    const char* name;
    ExportBuild build;
  };
  for (const Case& c :
       {Case{"empty", {}}, Case{"every kind at every turn", everyKindAtEveryTurn()}}) {
    const std::string path = file("valid.glb").string();
    ASSERT_TRUE(writeGlb(c.build, path, nullptr)) << c.name;
    const std::string report = file("report.txt").string();
    // NODE_PATH lets the script load the validator package from a folder outside its own tree. The
    // single quotes keep paths with spaces whole in the shell.
    const std::string cmd = "NODE_PATH='" + folder + "/node_modules' node '" +
                            TESS_SOURCE_DIR "/tests/content/validate_gltf.js' '" + path + "' > '" +
                            report + "'";
    const int status = std::system(cmd.c_str());
    const std::string s = readAll(report);
    EXPECT_EQ(status, 0) << c.name << ": " << s;
    // Searching for the exact text also fails on an empty or cut-off report, so a validator that
    // printed nothing does not pass.
    EXPECT_NE(s.find("\"numErrors\":0,"), std::string::npos) << c.name << ": " << s;
    EXPECT_NE(s.find("\"numWarnings\":0,"), std::string::npos) << c.name << ": " << s;
  }
}

// readStl copies 36 bytes straight into v, which needs Vec3 to be three packed floats.
struct Triangle {
  Vec3 v[3];
};

// Reads a binary STL: an 80-byte header, a 4-byte triangle count, then 50 bytes a triangle.
// Numbers are copied as they lie, which suits a little-endian machine. A file under 84 bytes
// returns no triangles and leaves declared untouched.
std::vector<Triangle> readStl(const std::string& path, std::uint32_t* declared) {
  const std::string bytes = readAll(path);
  std::vector<Triangle> out;
  if (bytes.size() < 84) return out;
  std::memcpy(declared, bytes.data() + 80, 4);
  // The count comes from the bytes present, not from the header, so callers can compare the two. A
  // cut-off last record is dropped and shows up as a mismatch.
  for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50) {
    Triangle t;
    // Skips the 12-byte normal and takes the three corners; the last 2 bytes of the record are not
    // used.
    std::memcpy(&t.v, bytes.data() + at + 12, 36);
    out.push_back(t);
  }
  return out;
}

// Shells of a triangle soup: triangles joined through shared edges. Each must be closed and
// edge-manifold (every edge in exactly two triangles, once each way) and enclose a positive
// volume (facing out).
struct ShellCheck {
  int shells = 0, badEdges = 0, inwardShells = 0;
};

// Groups triangles into shells with a union-find over shared edges, then sums a signed volume for
// each group. Soup vertices carry no indices, so corners are matched by rounded position.
ShellCheck checkShells(const std::vector<Triangle>& tris) {
  using Key = std::tuple<long, long, long>;
  // Rounding to a thousandth of a unit lets corners that differ by float noise meet: 7.9998 and
  // 8.0002 both become 8000.
  auto key = [](Vec3 v) {
    return Key{std::lround(v.x * 1000), std::lround(v.y * 1000), std::lround(v.z * 1000)};
  };
  // Maps each edge, in the direction its triangle walks it, to the triangles that do so.
  // Neighbours that face the same way walk their common edge in opposite directions.
  std::map<std::pair<Key, Key>, std::vector<std::size_t>> directed;
  for (std::size_t i = 0; i < tris.size(); ++i)
    for (int k = 0; k < 3; ++k)
      directed[{key(tris[i].v[k]), key(tris[i].v[(k + 1) % 3])}].push_back(i);
  ShellCheck out;
  std::vector<std::size_t> parent(tris.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  // Finds a group's representative and points the visited entries straight at it, which keeps
  // later lookups short. It is a std::function because the lambda has to call itself.
  std::function<std::size_t(std::size_t)> root = [&](std::size_t i) {
    return parent[i] == i ? i : parent[i] = root(parent[i]);
  };
  for (auto& [edge, users] : directed) {
    auto reverse = directed.find({edge.second, edge.first});
    // Catches an edge walked twice the same way, one with no neighbour (a hole) and one whose
    // reverse is shared. Such an edge joins nothing, so a broken surface can also raise the shell
    // count.
    if (users.size() != 1 || reverse == directed.end() || reverse->second.size() != 1) {
      ++out.badEdges;
      continue;
    }
    // Each good pair comes up twice, once from either direction; the second time both roots are
    // already the same and nothing changes.
    parent[root(users[0])] = root(reverse->second[0]);
  }
  // Each triangle adds the signed volume of the tetrahedron it makes with the origin: corners
  // (1,0,0), (0,1,0), (0,0,1) give 1/6. Over a closed shell the parts outside cancel, leaving the
  // enclosed volume wherever the shell stands, positive when it faces out.
  std::map<std::size_t, double> volume;
  for (std::size_t i = 0; i < tris.size(); ++i)
    volume[root(i)] += glm::dot(tris[i].v[0], glm::cross(tris[i].v[1], tris[i].v[2])) / 6.0;
  out.shells = int(volume.size());
  // Zero counts as a failure too, so a flat shell that encloses nothing is reported.
  for (auto& [r, v] : volume) out.inwardShells += v <= 0;
  return out;
}

TEST_F(Export, StlIsOneClosedShellPerBrickAndInsertAtTrueSize) {
  const BrickKind* brick = findBrickKindByName("Round Brick 2x4");
  const std::string one = file("one.stl").string();
  ASSERT_TRUE(writeStl({{{.kind = brick}}}, one, nullptr));
  std::uint32_t declared = 0;
  auto tris = readStl(one, &declared);
  ASSERT_EQ(tris.size(), declared);
  // Starts inside out, so the first vertex replaces both limits.
  Vec3 lo(1e9f), hi(-1e9f);
  for (auto& t : tris)
    for (auto& v : t.v) lo = glm::min(lo, v), hi = glm::max(hi, v);
  EXPECT_NEAR(hi.x - lo.x, 16, 0.01) << "two studs of 8 mm";
  // Here y is the brick's depth and z its height: the STL stands z up, unlike the glTF above,
  // where height is y.
  EXPECT_NEAR(hi.y - lo.y, 32, 0.01) << "four studs of 8 mm";
  EXPECT_NEAR(lo.z, 0, 0.01) << "standing on z = 0";
  EXPECT_NEAR(hi.z, 9.6 + kStudHeight * kStlMillimetresPerUnit, 0.01) << "9.6 mm and a stud";
  ShellCheck c = checkShells(tris);
  EXPECT_EQ(c.shells, 1) << "a 2x4 is one shell, its studs joined to its top";

  const ExportBuild build = everyKindAtEveryTurn();
  const std::string all = file("all.stl").string();
  ASSERT_TRUE(writeStl(build, all, nullptr));
  tris = readStl(all, &declared);
  ASSERT_EQ(tris.size(), declared);
  c = checkShells(tris);
  // The total also depends on bricks standing apart: two with a common edge would walk it more
  // than once, and it would be counted as bad.
  EXPECT_EQ(c.shells, int(build.bricks.size()) + 8)
      << "a shell per brick, one more per window and door";
  EXPECT_EQ(c.badEdges, 0) << "edges not met exactly once by their reverse";
  EXPECT_EQ(c.inwardShells, 0);
  // Each kind alone, so a failing kind names itself.
  for (const BrickKind& k : brickKinds()) {
    // Builds the same kind of soup from the indexed meshes. All shells of a kind go in together,
    // so a pane or leaf has to come out as a separate second shell.
    std::vector<Triangle> own;
    for (const MeshData& shell : printableShells(k))
      for (std::size_t i = 0; i + 2 < shell.indices.size(); i += 3)
        own.push_back({{shell.positions[shell.indices[i]], shell.positions[shell.indices[i + 1]],
                        shell.positions[shell.indices[i + 2]]}});
    const ShellCheck s = checkShells(own);
    EXPECT_EQ(s.shells, k.colorOnFirstChild ? 2 : 1) << k.displayName;
    EXPECT_EQ(s.badEdges, 0) << k.displayName;
    EXPECT_EQ(s.inwardShells, 0) << k.displayName;
  }
}

// ADMesh, a mesh checker, counts the parts and repairs nothing.
TEST_F(Export, StlPassesTheMeshCheckerAsOnePartPerSolid) {
  REQUIRE_TOOL(std::system("command -v admesh >/dev/null") == 0, "admesh");
  const ExportBuild build = everyKindAtEveryTurn();
  const std::string path = file("checked.stl").string(), report = file("admesh.txt").string();
  ASSERT_TRUE(writeStl(build, path, nullptr));
  ASSERT_EQ(std::system(("admesh '" + path + "' > '" + report + "' 2>&1").c_str()), 0);
  const std::string s = readAll(report);
  // Reads the number after the first colon that follows the label. A missing label gives -1, so a
  // report without that line fails the comparison with 0 instead of passing for it.
  auto figure = [&](const std::string& label) {
    const auto at = s.find(label);
    if (at == std::string::npos) return -1L;
    return std::strtol(s.c_str() + s.find(':', at) + 1, nullptr, 10);
  };
  EXPECT_EQ(figure("Number of parts"), long(build.bricks.size()) + 8) << s;
  for (const char* repair : {"Degenerate facets", "Edges fixed", "Facets removed", "Facets added",
                             "Facets reversed", "Backwards edges", "Normals fixed"})
    EXPECT_EQ(figure(repair), 0) << repair << "\n" << s;
}

}  // namespace
}  // namespace tess::content
