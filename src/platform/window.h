// The SDL2 window with its OpenGL context, and the platform services that need it: input
// events as plain data, presenting, clipboard and opening web links.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"

namespace tess {

struct WindowConfig {
  std::string title = "Tessellon";
  int width = 1280, height = 720;  // window size in screen units
  bool hidden = false;             // no window on screen (tests); drawing still works
  bool gles = false;               // an OpenGL ES 3.0 context instead of desktop GL 3.3 core
  bool multisample = false;  // 4x MSAA on the window; the scene has its own multisampled target
  // The desktop's name for the app (X11 class, Wayland app id), matching its desktop entry;
  // "" leaves SDL's default (the binary's name).
  std::string appId;
};

struct WindowEvent {
  enum class Type {
    Quit,
    Resize,
    Key,
    PointerDown,
    PointerUp,
    PointerMove,
    KeyUp,
    SecondaryDown,
    SecondaryUp,
    Wheel
  };  // the mouse's right button, wheel
  Type type = Type::Quit;
  Key key = Key::Back;        // Type::Key: Escape and Android's back are Key::Back
  int pointer = 0;            // the mouse is 0, each touching finger its own id from 1
  Vec2 position{0};           // pointer events: drawable pixels, origin top-left
  int width = 0, height = 0;  // Resize: the new drawable size
  unsigned modifiers = 0;     // Key: KeyModifier bits held (Ctrl, Shift)
  float wheel = 0;            // Wheel: notches, + away from the user
};

class Window {
 public:
  // Opens a resizable, high-DPI aware window whose GL context is current on return, with
  // vsync off. Null on failure (no display, no GL), the reason in *error.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Events since the last call. Key repeats are not reported: a key goes down once.
  std::vector<WindowEvent> poll();
  void present();
  // Returns once the GPU has done all the drawing asked of it so far.
  void finishDrawing();

  // The drawable (framebuffer) size in pixels; on high-DPI screens larger than the window.
  int drawableWidth() const;
  int drawableHeight() const;
  bool multisampled() const { return multisampled_; }

  // The window's icon: square, `size` pixels a side, rows top to bottom, straight alpha.
  // False (and no icon) for pixels that do not make such a square.
  bool setIcon(int size, const std::vector<std::uint8_t>& rgba);
  bool isGles() const { return gles_; }

  std::string clipboardText() const;
  bool setClipboardText(const std::string& text);
  // Opens an http:// or https:// URL in the system's browser (never through a shell);
  // returns false without doing anything for any other URL.
  bool openLink(const std::string& url);

  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  Vec2 toDrawable(float windowX, float windowY) const;
  int fingerPointer(SDL_FingerID finger, bool release);
  void translate(const SDL_Event& e, std::vector<WindowEvent>& out);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool multisampled_ = false;
  bool gles_ = false;
  std::map<SDL_FingerID, int> fingers_;  // touching fingers to pointer ids
};

}  // namespace tess
