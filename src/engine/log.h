// The platform log: one plain line per message, kept for tests and the automation mode,
// mirrored to standard error when asked.
#pragma once

#include <string>
#include <vector>

namespace tess {

class Log {
 public:
  void write(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines written since the last call.
  std::vector<std::string> takeNew();
  bool contains(const std::string& line) const;
  void mirrorToStderr(bool on) { mirror_ = on; }

 private:
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;
  bool mirror_ = false;
};

}  // namespace tess
