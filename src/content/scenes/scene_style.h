// The colours the scenes' controls share, so every panel of the game reads as one family.
#pragma once

#include "engine/math.h"

namespace tess::style {

inline constexpr Color kPad{0.08f, 0.1f, 0.18f, 0.35f};    // behind a group of controls
inline constexpr Color kArrow{0.2f, 0.55f, 0.95f, 1};      // moving
inline constexpr Color kAction{0.98f, 0.62f, 0.16f, 1};    // building
inline constexpr Color kDanger{0.9f, 0.28f, 0.28f, 1};     // removing
inline constexpr Color kTool{0.3f, 0.75f, 0.45f, 1};       // tools, confirming
inline constexpr Color kPanel{0.14f, 0.16f, 0.26f, 0.92f}; // a panel over the build
inline constexpr Color kSheet{0.14f, 0.16f, 0.26f, 0.96f}; // a dialog
inline constexpr Color kQuiet{0.45f, 0.48f, 0.58f, 1};     // cancelling, closing
inline constexpr Color kPlain{0.26f, 0.3f, 0.46f, 1};     // a neutral choice
inline constexpr Color kCard{0.16f, 0.18f, 0.3f, 1};       // a dialog's card
inline constexpr Color kDim{0.02f, 0.03f, 0.06f, 0.55f};   // behind a dialog
inline constexpr Color kWhite{1, 1, 1, 1};

}  // namespace tess::style
