#include "engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace tess {
namespace {

std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name no other writer (another process, another file of this one) is using now.
std::string temporaryName(const std::string& path, int attempt) {
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".tmp-%d-%u-%llx-%d", int(getpid()), counter++,
                static_cast<unsigned long long>(now), attempt);
  std::string folder = folderOf(path);
  return (folder == "/" ? "" : folder) + "/." + nameOf(path) + suffix;
}

// Some file systems cannot sync a folder; the rename is then as durable as they make it.
bool folderSyncUnsupported(int errorNumber) {
  return errorNumber == EINVAL || errorNumber == ENOTSUP || errorNumber == EROFS;
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(const std::string& what, int errorNumber) {
  if (error_.empty()) {
    error_ = path_ + ": " + what;
    if (errorNumber) error_ += std::string(": ") + std::strerror(errorNumber);
  }
  discard();
  return false;
}

void AtomicFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool AtomicFile::open(const std::string& path, const AtomicFileOptions& options) {
  discard();
  path_ = path;
  error_.clear();
  if (path.empty() || nameOf(path).empty()) return fail("not a file name", 0);
  // lstat: a link at the target is replaced, never followed; what is not a file is refused.
  struct stat target {};
  if (::lstat(path.c_str(), &target) == 0) {
    if (S_ISDIR(target.st_mode)) return fail("a folder is in the way", 0);
    if (!S_ISREG(target.st_mode) && !S_ISLNK(target.st_mode)) {
      return fail("not a regular file", 0);
    }
  } else if (errno != ENOENT) {
    return fail("cannot write here", errno);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporaryName(path, attempt);
    int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, options.mode);
    if (fd >= 0) {
      fd_ = fd;
      temporary_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return fail("cannot create a file in " + folderOf(path), errno);
  }
  return fail("cannot find a free temporary name in " + folderOf(path), EEXIST);
}

bool AtomicFile::write(const void* data, std::size_t size) {
  if (!ok()) return false;
  if (fd_ < 0) return fail("not open", 0);
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t wrote = ::write(fd_, bytes, size);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno);
    }
    if (wrote == 0) return fail("cannot write", ENOSPC);
    bytes += wrote;
    size -= std::size_t(wrote);
  }
  return true;
}

bool AtomicFile::commit() {
  if (!ok()) return false;
  if (fd_ < 0) return fail("not open", 0);
  if (::fsync(fd_) != 0) return fail("cannot flush to disk", errno);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail("cannot close", errno);
  // rename replaces the name itself: a symbolic link there goes, its target stays.
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return fail("cannot replace", errno);
  temporary_.clear();
  int folder = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return fail("cannot sync its folder", errno);
  int synced = ::fsync(folder);
  int syncError = errno;
  ::close(folder);
  if (synced != 0 && !folderSyncUnsupported(syncError)) {
    return fail("cannot sync its folder", syncError);
  }
  return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const AtomicFileOptions& options) {
  AtomicFile file;
  if (file.open(path, options) && file.write(bytes) && file.commit()) return true;
  if (error) *error = file.error();
  return false;
}

}  // namespace tess
