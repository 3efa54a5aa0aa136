#include "content/export/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tess::content {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ExportFile::ExportFile(std::string path) : path_(std::move(path)) {
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    error_ = "cannot write " + path_ + ": not a regular file";
    return;
  }
  const std::string folder = folderOf(path_);
  std::string name =
      path_.substr(path_.find_last_of('/') == std::string::npos ? 0 : path_.find_last_of('/') + 1);
  temp_ = folder + "/." + name + ".XXXXXX";
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int err = errno;
    temp_.clear();
    fail("cannot write " + path_, err);
    return;
  }
  ::fchmod(fd_, 0644);
  buffer_.reserve(kBufferSize);
}

ExportFile::~ExportFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void ExportFile::fail(const std::string& what, int err) {
  if (error_.empty()) error_ = what + ": " + std::strerror(err);
}

void ExportFile::flush() {
  std::size_t done = 0;
  while (ok() && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      fail("cannot write " + path_, n < 0 ? errno : ENOSPC);
    else
      done += std::size_t(n);
  }
  buffer_.clear();
}

void ExportFile::write(const void* data, std::size_t size) {
  if (!ok()) return;
  buffer_.append(static_cast<const char*>(data), size);
  if (buffer_.size() >= kBufferSize) flush();
}

void ExportFile::patch(std::size_t offset, const void* data, std::size_t size) {
  flush();
  if (!ok()) return;
  if (::pwrite(fd_, data, size, off_t(offset)) != ssize_t(size))
    fail("cannot write " + path_, errno);
}

bool ExportFile::commit(std::string* error) {
  flush();
  if (ok() && ::fsync(fd_) != 0) fail("cannot write " + path_, errno);
  if (fd_ >= 0 && ::close(fd_) != 0) fail("cannot write " + path_, errno);
  fd_ = -1;
  if (ok() && ::rename(temp_.c_str(), path_.c_str()) != 0) fail("cannot write " + path_, errno);
  if (ok()) {
    temp_.clear();  // it is the target now
    // The rename is durable once the folder is.
    const int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }
  if (error) *error = error_;
  return false;
}

}  // namespace tess::content
