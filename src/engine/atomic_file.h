// Files written whole or not at all: the bytes go to a temporary file in the target's own
// folder, are flushed to the disk and checked, and only then renamed over the target. A
// reader never sees a half-written file, and a failed write (missing folder, full disk,
// read-only folder) leaves whatever was at the target as it was and says why.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tess {

struct AtomicFileOptions {
  // Permission bits of the new file, less the process's umask.
  mode_t mode = 0666;
};

// One file being written. Nothing appears at the target until commit() succeeds; a file
// dropped uncommitted (or whose commit failed) removes its temporary file.
//
// The target may be missing, a regular file, or a symbolic link, which is replaced by the
// file and never followed. Anything else there (a folder, a device such as /dev/full, a
// FIFO) is refused: renaming over it would replace a thing that is not ours to replace.
class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Makes the temporary file. False, with `error()` set, when that is not possible.
  bool open(const std::string& path, const AtomicFileOptions& options = {});
  // Appends bytes. After a failure every later call fails too, with the first error kept.
  bool write(const void* data, std::size_t size);
  bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  // Flushes, syncs, closes and renames over the target, then syncs the folder.
  bool commit();

  bool ok() const { return error_.empty(); }
  // "PATH: what went wrong", or "" while all went well.
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what, int errorNumber);
  void discard();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  std::string error_;
};

// `bytes` as the whole content of `path`, as AtomicFile writes it. False with `*error`
// ("PATH: why") when nothing was written.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const AtomicFileOptions& options = {});

}  // namespace tess
