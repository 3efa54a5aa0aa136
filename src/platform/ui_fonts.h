// DejaVu Sans (regular and bold) in the UI's font atlas, built from what the UI draws: each
// face at the whole pixel size a text asks for, with only the glyphs that texts have used
// (printable ASCII from the start). A text with a new size or letter rebuilds the atlas before
// the frame that shows it; the CPU copy of the atlas is freed once it is on the GPU.
#pragma once

#include <imgui.h>

#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render_view.h"

namespace tess {

class UiFonts {
 public:
  UiFonts();

  // Notes the faces and glyphs these texts need; true when the atlas lacks some of them.
  bool want(const std::vector<UIDraw>& ui);
  // Rebuilds `atlas` with exactly the wanted faces and glyphs (no ImGui frame may be open).
  // The caller uploads the texture and then frees the atlas' pixels.
  void rebuild(ImFontAtlas& atlas);
  // The face of that size (rounded up), else the nearest larger one, else the largest.
  ImFont* pick(float pixelSize, bool bold) const;

  int faceCount() const { return int(fonts_.size()); }
  int glyphCount() const { return int(glyphs_.count()); }

 private:
  using Face = std::pair<int, bool>;  // pixel size, bold
  static int pixels(float size);
  void wantText(const std::string& text);

  std::vector<char> regular_, bold_;  // the font files, read once; empty: built-in font
  std::map<Face, ImFont*> fonts_;     // as built
  std::set<Face> faces_;              // wanted
  std::bitset<0x10000> glyphs_;       // wanted, the Basic Multilingual Plane
  std::unordered_set<std::string> seenTexts_;
  bool dirty_ = true;
  std::vector<ImWchar> ranges_;  // must outlive the atlas build
};

}  // namespace tess
