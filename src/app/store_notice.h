// Tells the player, once, at the top of the window, what the store says they must know
// (progress that cannot be saved).
#pragma once

#include <string>

#include "engine/render_view.h"

namespace tess {

// How long the notice stays, from the start of the run.
inline constexpr double kStoreNoticeSeconds = 8;

// Adds the notice's band and text on top of the frame's UI.
void addStoreNotice(FrameView& view, const std::string& notice);

}  // namespace tess
