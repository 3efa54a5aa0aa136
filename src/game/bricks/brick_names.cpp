/*
 * Sorts bricks into kinds by searching their template names for fixed marker texts, so "Round
 * Brick 1x1.327-312" counts as one-by-one by its "1x1.327" and the copy number 312 plays no part.
 */
#include "game/bricks/brick_names.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tess {

namespace {

constexpr std::string_view kClone = "(Clone)";

bool templateContainsAny(const std::string& name, std::initializer_list<std::string_view> marks) {
  const std::string base = templateNameOf(name);
  return std::any_of(marks.begin(), marks.end(),
                     [&](std::string_view m) { return base.find(m) != std::string::npos; });
}

}  // namespace

std::string templateNameOf(const std::string& objectName) {
  std::string s = objectName;
  // The search resumes where text was just erased, so adjacent suffixes, as in a copy of a copy,
  // all go.
  for (auto at = s.find(kClone); at != std::string::npos; at = s.find(kClone, at)) {
    s.erase(at, kClone.size());
  }
  // Without a dash the name stays whole; a leading dash leaves "", which matches no marker.
  if (auto dash = s.find('-'); dash != std::string::npos) s.resize(dash);
  return s;
}

bool isFigure(const std::string& name) { return templateContainsAny(name, {"Char"}); }

bool isOneByOne(const std::string& name) {
  return templateContainsAny(name,
                             {"1x1.327", "1x1.328", "1x1.329", "1x1.330", "1x1.331", "1x1.332"});
}

bool isShiftedKind(const std::string& name) {
  return templateContainsAny(
      name, {"312", "318", "316", "314", "322", "313", "317", "315", "323", "311", "319"});
}

bool isGroundTile(const std::string& name) { return templateContainsAny(name, {"GroundPrt"}); }

}  // namespace tess
