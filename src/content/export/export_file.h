// An export file written as a stream: bytes go to a temporary file beside the target, which
// replaces the target only when every byte is on the disk. A failed or abandoned export
// leaves the target as it was and no temporary file behind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tess::content {

class ExportFile {
 public:
  // Opens the temporary file; check ok(). A target that exists and is neither a regular file
  // nor a link (a device, a folder, a FIFO) is refused.
  explicit ExportFile(std::string path);
  ~ExportFile();
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  void write(const void* data, std::size_t size);
  void write(std::string_view text) { write(text.data(), text.size()); }
  // Writes at an offset already written (a count known only at the end).
  void patch(std::size_t offset, const void* data, std::size_t size);

  // Flushes, syncs and renames over the target. False with *error when any step failed.
  bool commit(std::string* error);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void fail(const std::string& what, int err);
  void flush();

  std::string path_, temp_, error_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace tess::content
