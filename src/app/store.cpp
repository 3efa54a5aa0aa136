#include "app/store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>

namespace tess {

namespace {

namespace fs = std::filesystem;

constexpr const char* kInUse = "Progress cannot be saved: another game is using this data folder.";

// A player's builds are theirs alone: the folder is made private, and so is the store file,
// whose journal files SQLite makes with the file's own mode.
void makePrivate(const std::string& dataDir, const std::string& storePath) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(dataDir, ec))) {
    fs::create_directories(dataDir, ec);
    if (!ec) fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  struct stat st {};
  if (::lstat(storePath.c_str(), &st) != 0) {
    // Made empty and private here; SQLite makes a database of an empty file.
    int fd = ::open(storePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) ::close(fd);
  } else if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) {
    ::chmod(storePath.c_str(), st.st_mode & 0700);
  }
}

enum class FolderLock { Held, InUse, Unavailable };

// An exclusive lock on a file in the data folder, held until the process ends (the system
// lets it go then, however the process ends). A process takes each folder's lock once:
// every later store it opens on that folder is its own.
FolderLock lockDataFolder(const std::string& dataDir) {
  static std::set<std::string> held;
  std::error_code ec;
  const std::string key = fs::weakly_canonical(dataDir, ec).string();
  if (held.contains(key)) return FolderLock::Held;
  const std::string path = dataDir + "/settings.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return FolderLock::Unavailable;  // a folder that refuses writes: no writer here
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FolderLock::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? FolderLock::InUse : FolderLock::Unavailable;
  }
  held.insert(key);  // the descriptor stays open: it holds the lock
  return FolderLock::Held;
}

}  // namespace

std::unique_ptr<Settings> openStore(const std::string& dataDir, Log* log) {
  const std::string path = dataDir + "/settings.db";
  auto say = [log](const std::string& line) {
    if (log) log->write(line);
  };
  makePrivate(dataDir, path);
  if (lockDataFolder(dataDir) == FolderLock::InUse) {
    // The other game owns the file: read it, change nothing, set nothing aside.
    std::cerr << "tessellon: another game is using " << dataDir
              << "; its stored settings are read-only here\n";
    say("Stored settings are in use by another game (" + path + "); progress cannot be saved");
    SqliteOpening reading = openSqliteStore(path, {.readOnly = true});
    std::unique_ptr<Settings> store =
        reading.store ? std::move(reading.store) : openMemorySettings(true);
    store->setNotice(kInUse);
    return store;
  }
  return openRecoveringSettings(path, say);
}

}  // namespace tess
