// Small builders for UI objects, so scene builders read like the scene:
//   makeButton(rt, strip, {.name = "ButtonCopy", .pos = {0, 0}, .label = "Copy"});
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/ui.h"

namespace tess {

struct PanelDef {
  std::string name;
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 pos{0};
  Vec2 size{100};
  Color color{1, 1, 1, 1};
  float corner = 0;
  bool raycast = true;  // a visible panel blocks taps; a layout group does not
  bool image = true;    // false: a pure layout object with no picture at all
  bool active = true;
  std::string tag;
  // Taps anywhere on the panel, between its controls too, stay off the bricks (TapShield).
  // Also for a layout group inside such a panel that holds controls of its own.
  bool shield = false;
  // A modal backdrop: nothing under it takes the pointer while it shows.
  bool modal = false;
};

struct ButtonDef {
  std::string name;
  Vec2 anchor{0.5f};
  Vec2 pivot{0.5f};
  Vec2 pos{0};
  Vec2 size{88};
  Color color{1, 1, 1, 1};
  float corner = 16;
  std::string label;
  float fontSize = 26;
  Color labelColor{1, 1, 1, 1};
  MeshId icon = kNoMesh;
  bool active = true;
  // A button with no panel behind it: its label takes pointers too, so that a tap on it
  // meets two UI elements like every other control and does not reach the bricks.
  bool standalone = false;
  // A word under the label or icon saying what the button does; the label moves up.
  std::string caption;
  float captionSize = 17;
};

Object& makePanel(Runtime& rt, Object& parent, const PanelDef& def);
Object& makeButton(Runtime& rt, Object& parent, const ButtonDef& def);
Object& makeLabel(Runtime& rt, Object& parent, const std::string& name, const std::string& text,
                  float fontSize, Color color, TextAlign align = TextAlign::Center);
Object& makeCanvas(Runtime& rt, const std::string& name, int sortOrder = 0);

// A click handler that calls an operation of a component while that component lives.
template <class T, class... Args, class... Given>
std::function<void()> bindOp(T* target, void (T::*op)(Args...), Given... args) {
  ComponentRef<T> ref(target);
  return [ref, op, args...] {
    if (T* t = ref.get()) (t->*op)(args...);
  };
}

}  // namespace tess
