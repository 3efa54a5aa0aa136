/*
 * Keeps every line written and counts those takeNew has handed out, so each call returns just the
 * later ones while contains() still searches them all.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>

namespace tess {

void Log::write(std::string line) {
  if (mirror_) std::fprintf(stderr, "%s\n", line.c_str());
  lines_.push_back(std::move(line));
}

std::vector<std::string> Log::takeNew() {
  std::vector<std::string> out(lines_.begin() + long(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

bool Log::contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace tess
