/*
 * Opens an SDL window with a GL context and turns SDL's event queue into plain WindowEvent values.
 * Opening sets the context attributes before each window is created and retries without
 * multisampling. After that, poll feeds queued events through translate, which maps keys, scales
 * positions to drawable pixels and gives fingers small ids, kept in fingers_ until they lift.
 * Presenting and finishDrawing rely on the context that open made current. In a browser, links and
 * copied text are handed to the page's scripts.
 */
#include "platform/window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/web_link.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#else
#include "platform/gl_driver_preload.h"
#endif

namespace tess {
namespace {

// SDL reads these when the window and its context are created, so they must be set before both.
// The reset drops what an earlier attempt asked for.
void setContextAttributes(const WindowConfig& config, bool multisample) {
  SDL_GL_ResetAttributes();
  if (config.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

// The game reads keys, never typed text: X11's input method would otherwise parse the
// locale's whole compose table (thousands of lines) as the video starts, for nothing. A table
// the user named stays, and programs the game starts later (a browser) get the user's own.
bool startVideo() {
  constexpr const char* kComposeFile = "XCOMPOSEFILE";
  const bool ours = !SDL_getenv(kComposeFile);
  if (ours) SDL_setenv(kComposeFile, "/dev/null", 1);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (ours) unsetenv(kComposeFile);
  return started;
}

// Keycodes follow the keyboard layout, so W is the key that types w, wherever it sits. A key
// without an entry gives nullopt, and translate then reports nothing.
std::optional<Key> keyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_q:
      return Key::Q;
    case SDLK_e:
      return Key::E;
    case SDLK_z:
      return Key::Z;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_F1:
      return Key::F1;
    case SDLK_1:
    case SDLK_KP_1:
      return Key::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
      return Key::Digit2;
    case SDLK_3:
    case SDLK_KP_3:
      return Key::Digit3;
    case SDLK_4:
    case SDLK_KP_4:
      return Key::Digit4;
    case SDLK_5:
    case SDLK_KP_5:
      return Key::Digit5;
    case SDLK_6:
    case SDLK_KP_6:
      return Key::Digit6;
    case SDLK_7:
    case SDLK_KP_7:
      return Key::Digit7;
    case SDLK_8:
    case SDLK_KP_8:
      return Key::Digit8;
    case SDLK_9:
    case SDLK_KP_9:
      return Key::Digit9;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<Window> {
    // The reason is SDL's latest error, so fail must run before another SDL call can replace it.
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  // Both variables must be in place before startVideo, as SDL's video drivers pick up the class
  // while they start.
  if (!config.appId.empty()) {
    // SDL reads these from the environment; a class the user set stays.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", config.appId.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", config.appId.c_str(), 0);
  }
#ifndef __EMSCRIPTEN__
  GlDriverPreload driver;  // loads while SDL connects to the display
#endif
  if (!startVideo()) return fail("no video");
  std::unique_ptr<Window> w(new Window);
  w->gles_ = config.gles;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  // Multisampling first; some systems offer no such visual, so try again without.
  for (bool multisample : {config.multisample, false}) {
    setContextAttributes(config, multisample);
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) break;
    // The window goes too, since its pixel format, samples included, was chosen when it was
    // created.
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    // With multisampling configured the passes ask for 4 samples, then 0. Without it the first
    // pass is already the plain one, and stopping here avoids repeating the same failed attempt.
    if (!multisample) break;
  }
  if (!w->context_) {
    auto result = fail("no OpenGL context");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(0);  // the frame cap paces the loop, not the display
  int samples = 0;
  // Asks what was granted, not what was requested: 4 samples give true, 0 after the fallback gives
  // false. The query needs a current context.
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  w->multisampled_ = samples > 1;
  return w;
}

bool Window::setIcon(int size, const std::vector<std::uint8_t>& rgba) {
  // A 64-pixel icon must be exactly 64 * 64 * 4 = 16384 bytes, since SDL reads the rows through a
  // bare pointer without knowing the vector's length.
  if (size <= 0 || rgba.size() != std::size_t(size) * std::size_t(size) * 4) return false;
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba.data()), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return false;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

// The context is deleted while its window still exists, and the video subsystem goes last because
// both depend on it.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

// Scales window units to pixels, each axis by itself: a 1280-wide window with a 2560-wide drawable
// doubles x, so 100 becomes 200. A window size of zero gives the factor 1 instead of a division by
// zero.
Vec2 Window::toDrawable(float x, float y) const {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  float sx = ww > 0 ? float(dw) / float(ww) : 1.f;
  float sy = wh > 0 ? float(dh) / float(wh) : 1.f;
  return {x * sx, y * sy};
}

// Finds or hands out a finger's pointer id. 0 is the mouse's, so the search starts at 1: with
// fingers 1 and 2 down, lifting the first frees 1 for the next finger while the other keeps 2.
int Window::fingerPointer(SDL_FingerID finger, bool release) {
  auto it = fingers_.find(finger);
  int id = 0;
  if (it != fingers_.end()) {
    id = it->second;
  } else {
    // The smallest free id, so ids stay small and a lifted finger's id is reused.
    auto taken = [&](int candidate) {
      return std::any_of(fingers_.begin(), fingers_.end(),
                         [&](const auto& f) { return f.second == candidate; });
    };
    for (id = 1; taken(id);) ++id;
    fingers_[finger] = id;
  }
  // Erased only after the id was read, so the up event carries the same id as its down.
  if (release) fingers_.erase(finger);
  return id;
}

void Window::translate(const SDL_Event& e, std::vector<WindowEvent>& out) {
  using Type = WindowEvent::Type;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      out.push_back({.type = Type::Quit});
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Sends the drawable size, as the SDL event holds the size in window units.
        out.push_back({.type = Type::Resize, .width = drawableWidth(), .height = drawableHeight()});
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (auto key = keyOf(e.key.keysym.sym)) {
        const Uint16 mod = e.key.keysym.mod;
        const unsigned mods =
            ((mod & KMOD_CTRL) ? kModCtrl : kModNone) | ((mod & KMOD_SHIFT) ? kModShift : kModNone);
        out.push_back({.type = Type::Key, .key = *key, .modifiers = mods});
      }
      break;
    case SDL_KEYUP:
      if (auto key = keyOf(e.key.keysym.sym)) out.push_back({.type = Type::KeyUp, .key = *key});
      break;
    case SDL_MOUSEWHEEL: {
      float notches = float(e.wheel.y);
      // Reversed scrolling arrives with its sign flipped; undoing that keeps + as away from the
      // user.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0) out.push_back({.type = Type::Wheel, .wheel = notches});
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT) {
        out.push_back(
            {.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::SecondaryDown : Type::SecondaryUp,
             .pointer = 0,
             .position = toDrawable(float(e.button.x), float(e.button.y))});
        break;
      }
      // Touches arrive as finger events; their mouse copies would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      out.push_back({.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp,
                     .pointer = 0,
                     .position = toDrawable(float(e.button.x), float(e.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      out.push_back({.type = Type::PointerMove,
                     .pointer = 0,
                     .position = toDrawable(float(e.motion.x), float(e.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL can also make touch events out of the mouse; the mouse cases deal with those.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      Type type = e.type == SDL_FINGERDOWN ? Type::PointerDown
                  : e.type == SDL_FINGERUP ? Type::PointerUp
                                           : Type::PointerMove;
      // Finger positions are 0..1 across the window.
      Vec2 at(e.tfinger.x * float(drawableWidth()), e.tfinger.y * float(drawableHeight()));
      out.push_back({.type = type,
                     .pointer = fingerPointer(e.tfinger.fingerId, type == Type::PointerUp),
                     .position = at});
      break;
    }
    default:
      break;
  }
}

// Empties SDL's queue in order. SDL also gathers new input from the system here, so a loop that
// stops calling this leaves the window unresponsive.
std::vector<WindowEvent> Window::poll() {
  std::vector<WindowEvent> events;
  SDL_Event e;
  while (SDL_PollEvent(&e)) translate(e, events);
  return events;
}

void Window::present() { SDL_GL_SwapWindow(window_); }

void Window::finishDrawing() {
  // Reading back a pixel of the picture waits for everything drawn before it, in a browser
  // too (a browser's glFinish returns at once).
  GLint read = 0;
  // The caller's read framebuffer is put back at the end; 0 is the window's own. The pixel's value
  // is unused, only the wait for it counts.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::uint8_t pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
}

std::string Window::clipboardText() const {
  char* text = SDL_GetClipboardText();
  // Copied before the free, as SDL hands over the buffer and it must go back through SDL_free;
  // null becomes an empty string.
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

bool Window::setClipboardText(const std::string& text) {
#ifdef __EMSCRIPTEN__
  web::copyToClipboard(text);  // SDL's own clipboard stays inside the page
#endif
  // The result speaks for SDL's copy alone, since the page's script reports nothing back.
  return SDL_SetClipboardText(text.c_str()) == 0;
}

bool Window::openLink(const std::string& url) {
  // Checked before either branch, so neither the browser nor the system's opener gets a refused
  // link.
  if (!isWebLink(url)) return false;
#ifdef __EMSCRIPTEN__
  web::openInNewTab(url);  // SDL's tab would keep a handle on the game's page
  return true;
#else
  return SDL_OpenURL(url.c_str()) == 0;
#endif
}

}  // namespace tess
