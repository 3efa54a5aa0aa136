// The named sky colours and ground materials of the ground and sky panels, as tables that
// both the operations and the panels' builder read.
#pragma once

#include <array>
#include <string_view>

#include "game/buildscene/game_manager.h"

namespace tess {
class Operations;
}

namespace tess {

struct NamedSky {
  std::string_view label;  // "Black", ...
  std::string_view op;     // "SelectBlackSky", ...
  void (GameManager::*select)();
  Color color;  // alpha 1/255, as the sky has always stored it
};

struct NamedGround {
  std::string_view label;
  std::string_view op;
  void (GameManager::*select)();
  MaterialPtr GameManager::*material;  // the shared material put on every tile
};

const std::array<NamedSky, 8>& namedSkies();
const std::array<NamedGround, 7>& namedGrounds();

// The operations of the theme panels by name, for button bindings and `call`.
void registerThemeOperations(Operations& ops);

}  // namespace tess
