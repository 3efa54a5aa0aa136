// Builds leaving and entering the game through the real binary: saved from a scripted
// session, exported from the command line and from the save panel's button, imported back
// from the command line and from the panel's import button; failed writes say so.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tess {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes of the model files unchanged; a file that cannot be opened reads as
// an empty string.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int run(const std::string& args, const fs::path& out) {
  return WEXITSTATUS(std::system(
      (std::string(TESSELLON_BINARY) + " " + args + " > '" + out.string() + "' 2>&1").c_str()));
}

// The LDraw text without its name line, which names the file.
std::string modelOf(const fs::path& p) {
  std::string text = readAll(p), out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("0 Name:", 0) != 0) out += line + "\n";
  return out;
}

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessellon-export-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    data_ = "--data-dir '" + dir_.string() + "'";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Two bricks, one on the other, saved as "Build 1"; then `extra` presses.
  int session(const std::string& extra = "") {
    const fs::path script = dir_ / "build.txt";
    std::ofstream(script) << "press btnBricks\npress button9\nadvance 0.5\npress ButtonCopy\n"
                          << "advance 0.5\npress btnSaveMenu\npress buttonSave\n"
                          << extra << "log\n";
    return run("--headless --scene MainScene " + data_ + " --script '" + script.string() + "'",
               out_);
  }

  fs::path dir_,
      out_ = fs::temp_directory_path() / ("tessellon-export-out-" + std::to_string(::getpid()));
  std::string data_;
};

TEST_F(ExportCommand, AStoredBuildLeavesAsEachFormatAndTheButtonWritesAllThree) {
  ASSERT_EQ(session("press ButtonExport\n"), 0) << readAll(out_);
  for (const char* ext : {".glb", ".stl", ".ldr"})
    EXPECT_TRUE(fs::exists(dir_ / (std::string("Tessellon build") + ext))) << ext;
  EXPECT_NE(readAll(out_).find("Exported Tessellon build.glb, .stl and .ldr to " + dir_.string()),
            std::string::npos)
      << readAll(out_);

  struct Case {
    const char* file;
    std::string head;  // what the file starts with
  };
  for (const Case& c : {Case{"b.glb", "glTF"}, Case{"b.stl", "Tessellon build"},
                        Case{"b.ldr", "0 Tessellon build"}}) {
    const fs::path file = dir_ / c.file;
    ASSERT_EQ(run(data_ + " --export 'Build 1' '" + file.string() + "'", out_), 0) << readAll(out_);
    EXPECT_NE(readAll(out_).find("2 bricks"), std::string::npos) << readAll(out_);
    EXPECT_EQ(readAll(file).rfind(c.head, 0), 0u) << c.file;
  }
  // The LDraw file holds the two bricks, one on the other, each after its kind's name.
  const std::string ldr = readAll(dir_ / "b.ldr");
  EXPECT_EQ(std::count(ldr.begin(), ldr.end(), '\n'), 7) << ldr;
  EXPECT_NE(ldr.find(" 3001.dat\n0 // Brick 2x4\n1 "), std::string::npos) << ldr;

  EXPECT_NE(run(data_ + " --export 'Build 7' '" + (dir_ / "x.stl").string() + "'", out_), 0);
  EXPECT_NE(readAll(out_).find("no saved build"), std::string::npos);
  EXPECT_NE(run(data_ + " --export 'Build 1' '" + (dir_ / "x.obj").string() + "'", out_), 0);
  EXPECT_NE(readAll(out_).find("unknown export format"), std::string::npos);
}

TEST_F(ExportCommand, AnExportThatCannotBeWrittenFailsAndSaysWhy) {
  ASSERT_EQ(session(), 0) << readAll(out_);
  for (const std::string target :
       {"/nonexistent/dir/x.glb", "/nonexistent/dir/x.stl", "/nonexistent/dir/x.ldr"}) {
    EXPECT_EQ(run(data_ + " --export 'Build 1' '" + target + "'", out_), 1) << target;
    EXPECT_NE(readAll(out_).find("cannot write " + target), std::string::npos) << readAll(out_);
  }
  EXPECT_EQ(run(data_ + " --export 'Build 1' /dev/full", out_), 1);
  EXPECT_NE(readAll(out_).find("/dev/full"), std::string::npos) << readAll(out_);
  // A full disk: a small tmpfs, filled (needs mount rights, which CI has).
  const fs::path full = dir_ / "full";
  fs::create_directories(full);
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") == 0) {
    {
      std::ofstream filler(full / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      for (int i = 0; i < 64 && filler.write(block.data(), std::streamsize(block.size())); ++i)
        filler.flush();
    }
    for (const char* ext : {"glb", "stl", "ldr"}) {
      const std::string target = (full / (std::string("x.") + ext)).string();
      EXPECT_EQ(run(data_ + " --export 'Build 1' '" + target + "'", out_), 1) << target;
      EXPECT_NE(readAll(out_).find("cannot write " + target), std::string::npos) << readAll(out_);
      EXPECT_FALSE(fs::exists(target)) << "nothing half-written at " << target;
    }
    ::umount(full.c_str());
  }
  // The button says so on screen: here a folder stands where the STL would go.
  fs::create_directories(dir_ / "Tessellon build.stl");
  ASSERT_EQ(session("press ButtonExport\nfind ExportResult\n"), 0);
  EXPECT_NE(
      readAll(out_).find("Export failed: cannot write " + (dir_ / "Tessellon build.stl").string()),
      std::string::npos)
      << readAll(out_);
  EXPECT_EQ(readAll(out_).find("Exported"), std::string::npos) << readAll(out_);
}

TEST_F(ExportCommand, ExportingFromAMissingDataFolderMakesNothing) {
  const fs::path missing = dir_ / "no-such-folder";
  EXPECT_EQ(run("--data-dir '" + missing.string() + "' --export 'Build 1' '" +
                    (dir_ / "x.ldr").string() + "'",
                out_),
            1);
  EXPECT_NE(readAll(out_).find("no saved build named \"Build 1\""), std::string::npos)
      << readAll(out_);
  EXPECT_FALSE(fs::exists(missing)) << "no folder, no store";
}

TEST_F(ExportCommand, AnLDrawModelComesInAsANewBuildFromTheCommandLineAndTheButton) {
  ASSERT_EQ(session(), 0) << readAll(out_);
  const fs::path first = dir_ / "first.ldr", again = dir_ / "again.ldr";
  ASSERT_EQ(run(data_ + " --export 'Build 1' '" + first.string() + "'", out_), 0) << readAll(out_);
  ASSERT_EQ(run(data_ + " --import '" + first.string() + "'", out_), 0) << readAll(out_);
  EXPECT_EQ(readAll(out_), "Opened first.ldr as Build 2: 2 bricks\n");
  ASSERT_EQ(run(data_ + " --export 'Build 2' '" + again.string() + "'", out_), 0) << readAll(out_);
  EXPECT_EQ(modelOf(again), modelOf(first)) << "the same build, through the store and back";

  // The panel's button opens the newest model in the import folder, and the list shows it;
  // with none there, it says where to put one.
  const fs::path script = dir_ / "import.txt";
  std::ofstream(script)
      << "press btnSaveMenu\npress ButtonImport\nfind ExportResult\nsetting get SavedScenes text\n";
  ASSERT_EQ(
      run("--headless --scene MainScene " + data_ + " --script '" + script.string() + "'", out_),
      0);
  EXPECT_NE(
      readAll(out_).find("Put an LDraw model (.ldr or .mpd) in " + (dir_ / "import").string()),
      std::string::npos)
      << readAll(out_);
  fs::create_directories(dir_ / "import");
  fs::copy_file(first, dir_ / "import" / "house.ldr");
  ASSERT_EQ(
      run("--headless --scene MainScene " + data_ + " --script '" + script.string() + "'", out_),
      0);
  EXPECT_NE(readAll(out_).find("Opened house.ldr as Build 3: 2 bricks"), std::string::npos)
      << readAll(out_);
  EXPECT_NE(readAll(out_).find("-Build 1-Build 2-Build 3"), std::string::npos) << readAll(out_);

  // What is not LDraw is refused, and no build is made of it.
  std::ofstream(dir_ / "letter.ldr") << "Dear reader,\n";
  EXPECT_EQ(run(data_ + " --import '" + (dir_ / "letter.ldr").string() + "'", out_), 1);
  EXPECT_NE(readAll(out_).find("Cannot open letter.ldr: not an LDraw model"), std::string::npos)
      << readAll(out_);
  EXPECT_EQ(run(data_ + " --export 'Build 4' '" + again.string() + "'", out_), 1);
}

}  // namespace
}  // namespace tess
