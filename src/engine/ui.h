// The UI model: rectangles laid out in a 1280x720 reference canvas that is scaled to fit
// the screen (the canvas grows in the other direction to fill it). UI positions are canvas
// units with y up; an element's rect follows from its parent's rect, its anchors, pivot,
// size and the object's local position (the offset of its pivot from the anchor point).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/render_view.h"

namespace tess {

namespace detail {
class PointerDispatch;
}

inline constexpr float kCanvasWidth = 1280;
inline constexpr float kCanvasHeight = 720;

struct CanvasFields {
  int sortOrder = 0;  // higher draws on top
};

class Canvas final : public EditorComponent<Canvas, CanvasFields> {
 public:
  static constexpr std::string_view kTypeName = "Canvas";
};

struct UIRectFields {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 size{100};             // added to the anchored span (the span is 0 when both anchors agree)
  bool clipChildren = false;  // descendants show and take pointers only inside this rect
};

class UIRect final : public EditorComponent<UIRect, UIRectFields> {
 public:
  static constexpr std::string_view kTypeName = "UIRect";
};

struct ImageFields {
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  float cornerRadius = 0;
  MeshId icon = kNoMesh;
  std::shared_ptr<const Picture> picture;
  // A modal backdrop: what lies under it takes no pointer (raycasts stop at it).
  bool blocksBelow = false;
};

class Image final : public EditorComponent<Image, ImageFields> {
 public:
  static constexpr std::string_view kTypeName = "Image";
};

struct TextFields {
  std::string text;
  float fontSize = 24;
  Color color{0.1f, 0.1f, 0.1f, 1};
  TextAlign align = TextAlign::Center;
  bool raycastTarget = false;
};

class Text final : public EditorComponent<Text, TextFields> {
 public:
  static constexpr std::string_view kTypeName = "Text";
};

struct ButtonFields {
  bool interactable = true;
  // Listeners added by code (catalogue wiring) and by scene bindings, called in order.
  std::vector<std::function<void()>> onClick;
};

class Button final : public EditorComponent<Button, ButtonFields> {
 public:
  static constexpr std::string_view kTypeName = "Button";
  void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
  void click();
  bool pressed() const { return pressedBy_ >= 0; }

 private:
  friend class detail::PointerDispatch;
  int pressedBy_ = -1;
};

}  // namespace tess
