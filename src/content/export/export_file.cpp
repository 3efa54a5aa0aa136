/*
 * Gathers small writes in a buffer and hands them to the atomic file once 1 MiB has built up.
 */
#include "content/export/export_file.h"

namespace tess::content {

namespace {
constexpr std::size_t kGather = 1 << 20;
}

ExportFile::ExportFile(std::string path) {
  file_.open(path);
  buffer_.reserve(kGather);
}

void ExportFile::flush() {
  if (!buffer_.empty()) file_.write(buffer_);
  buffer_.clear();
}

void ExportFile::write(const void* data, std::size_t size) {
  if (!ok()) return;
  buffer_.append(static_cast<const char*>(data), size);
  if (buffer_.size() >= kGather) flush();
}

// Flushes first: bytes still in the buffer would otherwise be missing from the committed file.
bool ExportFile::commit(std::string* error) {
  flush();
  if (ok() && file_.commit()) return true;
  if (error) *error = "cannot write " + file_.error();
  return false;
}

}  // namespace tess::content
