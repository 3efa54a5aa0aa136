// The app's scenes by name, and how they follow one another: the menu starts the loading
// screen, which opens the build scene; the build scene goes back to the menu.
#pragma once

namespace tess {

inline constexpr const char* kMenuScene = "LoginScene";
inline constexpr const char* kLoadingScene = "SceneLoading";
inline constexpr const char* kBuildScene = "MainScene";

}  // namespace tess
