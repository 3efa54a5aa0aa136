// The named sky colours and ground materials of the ground and sky panels, as tables that
// both the operations and the panels' builder read.
#pragma once

#include <array>
#include <string_view>

#include "engine/material.h"
#include "engine/object.h"

namespace tess {

class GameManager;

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

// Surroundings: the build scene's ground and sky colours. It owns the palette choices, the
// last random ground colour and the place in the cycle of themes.
class Surroundings {
 public:
  explicit Surroundings(GameManager& gm) : gm_(gm) {}

  void namedSky(int row);     // a row of namedSkies()
  void namedGround(int row);  // a row of namedGrounds()
  void paletteGround(int colorno);
  void paletteSky(int colorno);
  void randomGround();
  void randomSky();
  void nextTheme();

 private:
  void setSkyColor(Color c);
  void putGroundMaterial(const MaterialPtr& m);
  void setGroundColor(Color c);

  GameManager& gm_;
  MaterialPtr groundChoice_, skyChoice_;  // last palette choices
  Color randomGround_;                    // last random ground colour
  int nextTheme_ = 0;                     // 0..8
};

}  // namespace tess
