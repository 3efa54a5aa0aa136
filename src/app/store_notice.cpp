/*
 * Appends a scaled warning band and its centred text to the frame's UI list.
 */
#include "app/store_notice.h"

#include <algorithm>

namespace tess {

void addStoreNotice(FrameView& view, const std::string& notice) {
  // Sizes are written for a window 720 high: at 1080 the scale is 1.5, and below 360 it stays at
  // 0.5.
  const float w = float(view.screenWidth), scale = std::max(0.5f, float(view.screenHeight) / 720);
  UIDraw band;
  band.kind = UIDraw::Kind::Panel;
  band.rect = {w * 0.38f, 16 * scale, w * 0.6f, 52 * scale};  // beside the top-left buttons
  band.color = {0.55f, 0.1f, 0.1f, 0.92f};
  band.cornerRadius = 10 * scale;
  UIDraw text;
  text.kind = UIDraw::Kind::Text;
  text.rect = band.rect;
  text.color = {1, 1, 1, 1};
  text.text = notice;
  text.fontSize = 22 * scale;
  text.align = TextAlign::Center;
  view.ui.push_back(band);
  view.ui.push_back(text);
}

}  // namespace tess
