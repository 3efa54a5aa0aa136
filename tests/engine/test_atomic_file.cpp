// Files written whole or not at all, and every failure said.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "engine/atomic_file.h"
#include "store/store_test_helpers.h"

namespace tess::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder. Paths made with at() lie inside it, so names() shows
// exactly what a write left there, including a temporary file that was not removed.
class AtomicFiles : public ::testing::Test {
 protected:
  TempFolder dir_{"tess_atomic"};
  fs::path at(const std::string& name) const { return dir_.path() / name; }

  // Only the files a test made itself: no temporary file is left behind.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      out.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted before they are compared
    // with a literal list.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(AtomicFiles, ReplacesAFileWholeAndLeavesNoTemporaryFile) {
  std::string error;
  ASSERT_TRUE(writeFileAtomically(at("a.png").string(), "first", &error)) << error;
  // The first call creates the target and this one replaces it, so both cases pass through the
  // same function.
  ASSERT_TRUE(writeFileAtomically(at("a.png").string(), "second, longer", &error)) << error;
  EXPECT_EQ(readBytes(at("a.png")), "second, longer");
  EXPECT_EQ(names(), std::vector<std::string>{"a.png"});
}

TEST_F(AtomicFiles, ALinkAtTheTargetIsReplacedNotFollowed) {
  writeBytes(at("elsewhere"), 0, 4, 'k');
  fs::create_symlink(at("elsewhere"), at("shot.png"));
  // The folder this link points into does not exist. A write that followed the link would fail, or
  // would have to create "missing", which the last check rules out.
  fs::create_symlink(dir_.path() / "missing" / "x", at("dangling.png"));
  std::string error;
  ASSERT_TRUE(writeFileAtomically(at("shot.png").string(), "picture", &error)) << error;
  ASSERT_TRUE(writeFileAtomically(at("dangling.png").string(), "other", &error)) << error;
  EXPECT_FALSE(fs::is_symlink(at("shot.png")));
  EXPECT_EQ(readBytes(at("shot.png")), "picture");
  EXPECT_EQ(readBytes(at("elsewhere")), "kkkk");
  EXPECT_FALSE(fs::is_symlink(at("dangling.png")));
  EXPECT_FALSE(fs::exists(dir_.path() / "missing"));
}

TEST_F(AtomicFiles, FailuresAreSaidAndLeaveTheTargetAsItWas) {
  writeBytes(at("kept.png"), 0, 3, 'o');
  fs::create_directory(at("folder"));
  // Opening a FIFO for writing normally blocks until a reader appears, so a target like this has
  // to be refused by its type; otherwise the test could hang.
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    const char* says;
  } cases[] = {
      {"missing folder", at("no-such-dir/x.glb").string(), "No such file or directory"},
      {"a folder at the target", at("folder").string(), "folder"},
      {"a FIFO at the target", at("fifo").string(), "not a regular file"},
      {"a device at the target", "/dev/full", "not a regular file"},
      {"no file name", at("folder").string() + "/", "not a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(c.path, "bytes", &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // rfind with position 0 matches only at the start, so each message must begin with the path
    // exactly as the caller gave it.
    EXPECT_EQ(error.rfind(c.path, 0), 0u) << error;
  }
  EXPECT_EQ(readBytes(at("kept.png")), "ooo");
  EXPECT_EQ(names(), (std::vector<std::string>{"fifo", "folder", "kept.png"}));
}

// A disk that fills mid-write: the file size limit makes write() fail as a full disk would.
TEST_F(AtomicFiles, AWriteThatCannotCompleteKeepsTheOldFile) {
  writeBytes(at("kept.stl"), 0, 5, 'o');
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
  // limit returns an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  AtomicFile file;
  bool opened = file.open(at("kept.stl").string());
  // 64 KiB is sixteen times the 4096-byte limit, so the write cannot complete.
  bool wrote = opened && file.write(std::string(64 * 1024, 'x'));
  bool later = file.write("more");  // the first error stays
  bool committed = file.commit();
  // The limit and the handler are put back before the first check on the results. The limit holds
  // for the whole process, and an assertion that returned early would leave it in force for later
  // tests.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(wrote);
  EXPECT_FALSE(later);
  EXPECT_FALSE(committed);
  EXPECT_NE(file.error().find("cannot write"), std::string::npos) << file.error();
  EXPECT_EQ(readBytes(at("kept.stl")), "ooooo");
  EXPECT_EQ(names(), std::vector<std::string>{"kept.stl"});
}

TEST_F(AtomicFiles, AReadOnlyFolderRefusesTheFile) {
  fs::create_directory(at("locked"));
  writeBytes(at("locked/old.png"), 0, 2, 'o');
  // Replacing the file needs a new entry in its folder, so the folder's permissions decide here,
  // not those of old.png.
  Unwritable locked(at("locked"));
  if (!locked.ok()) GTEST_SKIP() << "cannot make a folder read-only here";
  std::string error;
  EXPECT_FALSE(writeFileAtomically(at("locked/old.png").string(), "new", &error));
  EXPECT_NE(error.find("cannot create a file in"), std::string::npos) << error;
  EXPECT_EQ(readBytes(at("locked/old.png")), "oo");
}

TEST_F(AtomicFiles, AnUncommittedFileLeavesNothing) {
  {
    // The inner block destroys the AtomicFile without a commit before names() is read; cleanup has
    // to happen in the destructor.
    AtomicFile file;
    ASSERT_TRUE(file.open(at("x.ldr").string()));
    ASSERT_TRUE(file.write("half"));
  }
  EXPECT_TRUE(names().empty());
}

TEST_F(AtomicFiles, TheModeIsTheOneAskedForLessTheUmask) {
  std::string error;
  ASSERT_TRUE(writeFileAtomically(at("private").string(), "p", &error, {.mode = 0600})) << error;
  struct stat st {};
  ASSERT_EQ(stat(at("private").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries. A common umask of 022 takes
  // nothing from 0600, so the value arrives unchanged.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace tess::test
