// A build leaving the game through the real binary: saved from a scripted session, then
// exported from the command line, and exported from the save panel's button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tess {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int run(const std::string& args, const fs::path& out) {
  return std::system((std::string(TESSELLON_BINARY) + " " + args + " > '" + out.string() +
                      "' 2>&1").c_str());
}

TEST(ExportCommand, AStoredBuildLeavesAsEachFormatAndTheButtonWritesAllThree) {
  const fs::path dir = fs::temp_directory_path() / ("tessellon-export-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "build.txt", out = dir / "out.txt";
  std::ofstream(script) << "press btnBricks\npress button9\nadvance 0.5\npress ButtonCopy\n"
                        << "advance 0.5\npress btnSaveMenu\npress buttonSave\npress ButtonExport\n";
  const std::string data = "--data-dir '" + dir.string() + "'";
  ASSERT_EQ(run("--headless --scene MainScene " + data + " --script '" + script.string() + "'", out), 0);
  for (const char* ext : {".glb", ".stl", ".ldr"})
    EXPECT_TRUE(fs::exists(dir / (std::string("Tessellon build") + ext))) << ext;

  struct Case {
    const char* file;
    std::string head;  // what the file starts with
  };
  for (const Case& c : {Case{"b.glb", "glTF"}, Case{"b.stl", "Tessellon build"},
                        Case{"b.ldr", "0 Tessellon build"}}) {
    const fs::path file = dir / c.file;
    ASSERT_EQ(run(data + " --export 'Build 1' '" + file.string() + "'", out), 0) << readAll(out);
    EXPECT_NE(readAll(out).find("2 bricks"), std::string::npos) << readAll(out);
    EXPECT_EQ(readAll(file).rfind(c.head, 0), 0u) << c.file;
  }
  // The LDraw file holds the two bricks, one on the other.
  const std::string ldr = readAll(dir / "b.ldr");
  EXPECT_EQ(std::count(ldr.begin(), ldr.end(), '\n'), 5) << ldr;
  EXPECT_NE(ldr.find(" 3001.dat\n1 "), std::string::npos) << ldr;

  EXPECT_NE(run(data + " --export 'Build 7' '" + (dir / "x.stl").string() + "'", out), 0);
  EXPECT_NE(readAll(out).find("no saved build"), std::string::npos);
  EXPECT_NE(run(data + " --export 'Build 1' '" + (dir / "x.obj").string() + "'", out), 0);
  EXPECT_NE(readAll(out).find("unknown export format"), std::string::npos);
  // A file that cannot be written is said, with a failing exit, in every format.
  for (const char* ext : {".glb", ".stl", ".ldr"}) {
    const std::string missing = (dir / "no-such-folder" / "x").string() + ext;
    EXPECT_NE(run(data + " --export 'Build 1' '" + missing + "'", out), 0) << ext;
    EXPECT_NE(readAll(out).find("cannot write " + missing), std::string::npos) << readAll(out);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tess
