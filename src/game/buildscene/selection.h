// Selection: the palette colour in use, painting the selected brick, the colour panel and
// deleting. The selected brick itself is the one object tagged "selected".
#pragma once

#include "engine/material.h"
#include "engine/object.h"

namespace tess {

class GameManager;

class Selection {
 public:
  explicit Selection(GameManager& gm) : gm_(gm) {}

  void start();  // palette colour 0
  void selectColor(int colorno);
  void paint();
  void toggleColorPanel();
  void removeSelected();

  const MaterialPtr& material() const { return material_; }

 private:
  Object* selected() const;

  GameManager& gm_;
  MaterialPtr material_;
  int presses_ = 0;  // colour panel presses since the last advert
};

}  // namespace tess
