// An export file written as a stream through an AtomicFile: the target is replaced only
// when every byte is on the disk; a failed or abandoned export leaves it as it was. Small
// writes (an STL facet, an LDraw line) are gathered into large ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/atomic_file.h"

namespace tess::content {

class ExportFile {
 public:
  explicit ExportFile(std::string path);

  void write(const void* data, std::size_t size);
  void write(std::string_view text) { write(text.data(), text.size()); }

  // Writes what is gathered and commits. False with *error ("cannot write PATH: why").
  bool commit(std::string* error);

  bool ok() const { return file_.ok(); }

 private:
  void flush();

  AtomicFile file_;
  std::string buffer_;
};

}  // namespace tess::content
