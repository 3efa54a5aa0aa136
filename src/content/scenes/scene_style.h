// The colours the scenes' controls share, so every panel of the game reads as one family.
#pragma once

#include "engine/math.h"

namespace tess::style {

inline constexpr Color kPad{0.08f, 0.1f, 0.18f, 0.35f};     // behind a group of controls
inline constexpr Color kArrow{0.2f, 0.55f, 0.95f, 1};       // moving
inline constexpr Color kAction{0.98f, 0.62f, 0.16f, 1};     // building
inline constexpr Color kDanger{0.9f, 0.28f, 0.28f, 1};      // removing
inline constexpr Color kTool{0.3f, 0.75f, 0.45f, 1};        // tools, confirming
inline constexpr Color kPanel{0.14f, 0.16f, 0.26f, 0.92f};  // a panel over the build
inline constexpr Color kSheet{0.14f, 0.16f, 0.26f, 0.96f};  // a dialog
inline constexpr Color kQuiet{0.45f, 0.48f, 0.58f, 1};      // cancelling, closing
inline constexpr Color kPlain{0.26f, 0.3f, 0.46f, 1};       // a neutral choice
inline constexpr Color kCard{0.16f, 0.18f, 0.3f, 1};        // a dialog's card
inline constexpr Color kDim{0.02f, 0.03f, 0.06f, 0.55f};    // behind a dialog
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kClear{0, 0, 0, 0};                // a button that is only its label
inline constexpr Color kCaption{0.82f, 0.85f, 0.95f, 1};  // a panel's caption
inline constexpr Color kHighlight{1, 0.86f, 0.3f, 1};     // the shown tab, the banner
inline constexpr Color kStrip{0.08f, 0.1f, 0.18f, 0.8f};  // a bar along the screen's edge

// The build scene.
inline constexpr Color kGift{0.95f, 0.35f, 0.55f, 1};           // the gift that asks for a rating
inline constexpr Color kBannerBack{0.05f, 0.05f, 0.08f, 0.6f};  // behind the house banner
inline constexpr Color kBannerText{0.2f, 0.15f, 0.05f, 1};
inline constexpr Color kShotMark{0.9f, 0.3f, 0.3f, 1};  // the screenshot button's dot
inline constexpr Color kHelpKeys{1, 0.85f, 0.4f, 1};    // the keys column of the help
inline constexpr Color kHorizonGround{0.56f, 0.62f, 0.52f, 1};
inline constexpr Color kSecondary{0.25f, 0.28f, 0.42f, 1};  // a setting on the pause card
inline constexpr Color kEntry{0.24f, 0.27f, 0.4f, 1};       // a saved build's entry
inline constexpr Color kPicturePlaceholder{0.17f, 0.19f, 0.3f, 1};

// The menu and the loading screen.
inline constexpr Color kNight{0.09f, 0.11f, 0.19f, 1};  // the loading screen
inline constexpr Color kTrack{1, 1, 1, 0.14f};          // the progress bar's track
inline constexpr Color kTip{0.75f, 0.8f, 0.9f, 1};
inline constexpr Color kInk{0.1f, 0.12f, 0.2f, 1};
inline constexpr Color kShade{0.03f, 0.04f, 0.08f, 0.6f};  // behind the title
inline constexpr Color kMenuQuiet{0.3f, 0.34f, 0.46f, 0.92f};
inline constexpr Color kLink{0.55f, 0.78f, 1, 1};
inline constexpr Color kMenuSky{0.53f, 0.72f, 0.93f, 1};
inline constexpr Color kTagline{0.85f, 0.9f, 1, 1};
inline constexpr Color kFaint{1, 1, 1, 0.75f};  // the version label
inline constexpr Color kBodyText{0.85f, 0.88f, 0.95f, 1};

// The engine demo scene.
inline constexpr Color kDemoSky{0.55f, 0.75f, 0.95f, 1};
inline constexpr Color kDemoGround{0.35f, 0.6f, 0.3f, 1};
inline constexpr Color kDemoBoxes[] = {
    {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}};
inline constexpr Color kDemoButton{0.98f, 0.6f, 0.15f, 1};

}  // namespace tess::style
