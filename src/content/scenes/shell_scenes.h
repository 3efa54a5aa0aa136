// The app shell's scenes: the main menu "LoginScene" with its showcase behind it, and the
// loading screen "SceneLoading".
#pragma once

#include <memory>

namespace tess {

class Runtime;
struct GameContent;

// Registers the menu's falling-brick template and both scenes.
void registerShellScenes(Runtime& rt, const std::shared_ptr<const GameContent>& content);

void buildLoginScene(Runtime& rt, const GameContent& content);
void buildLoadingScene(Runtime& rt, const GameContent& content);

// The name of the falling-brick template of the menu's rain.
inline constexpr const char* kRainBrickTemplate = "RainBrick";

}  // namespace tess
