// Window services: SDL events as plain events, clipboard, the icon, and which links may be
// opened.
#include "platform/gl_driver_preload.h"
#include "platform/gl_fixture.h"
#include "platform/web_link.h"

// Last: Xlib's macros (None, Bool) would clash with GoogleTest's names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace tess::test {
namespace {

using Type = WindowEvent::Type;

// Events are built by hand, put on SDL's queue with push(), and read back through window_->poll(),
// so each test sees what the window makes of a known sequence.
class WindowEvents : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // The base SetUp can leave window_ null. The queue is shared by the process, so events left in
    // it would upset the counts and indexes checked below.
    if (window_) window_->poll();  // drop the window's own start-up events
  }
  // SDL copies the event, so passing the address of a by-value parameter is fine. It returns 1
  // only when the event was queued, not when a filter dropped it. A failed ASSERT leaves this
  // helper only, and the test runs on.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  // The event starts zeroed, so no modifier is held unless a test sets keysym.mod afterwards.
  static SDL_Event key(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  }
  // Positions are in window units, not drawable pixels. One helper serves both press and release
  // because SDL keeps both in the button member.
  static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0,
                         Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1. Every finger shares one touch
  // device, so only the finger id tells them apart.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // The events of the kinds these tests push, in order.
  std::vector<WindowEvent> inputEvents() {
    std::vector<WindowEvent> out;
    for (const WindowEvent& e : window_->poll()) {
      // The window system may report a resize at any moment, which would shift the positions the
      // tests index by.
      if (e.type != Type::Resize) out.push_back(e);
    }
    return out;
  }
};

// Escape and the Back key of a device both become Key::Back. The repeated Left and the unmapped x
// add nothing, so six pushes leave four keys.
TEST_F(WindowEvents, KeysMapToTheEngineKeysOncePerPress) {
  push(key(SDLK_ESCAPE));
  push(key(SDLK_AC_BACK));
  push(key(SDLK_LEFT));
  push(key(SDLK_LEFT, /*repeat=*/true));
  push(key(SDLK_x));  // no key of the game's
  push(key(SDLK_DOWN));
  std::vector<WindowEvent> events = inputEvents();
  std::vector<Key> keys;
  for (const WindowEvent& e : events) {
    if (e.type == Type::Key) keys.push_back(e.key);
  }
  EXPECT_EQ(keys, (std::vector<Key>{Key::Back, Key::Back, Key::Left, Key::Down}));
}

TEST_F(WindowEvents, DesktopKeysCarryTheirModifiers) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    Key key;
    unsigned modifiers;
  };
  const Case cases[] = {
      {SDLK_w, KMOD_NONE, Key::W, kModNone},
      {SDLK_a, KMOD_NONE, Key::A, kModNone},
      {SDLK_s, KMOD_NONE, Key::S, kModNone},
      {SDLK_d, KMOD_NONE, Key::D, kModNone},
      {SDLK_q, KMOD_NONE, Key::Q, kModNone},
      {SDLK_e, KMOD_NONE, Key::E, kModNone},
      {SDLK_SPACE, KMOD_NONE, Key::Space, kModNone},
      {SDLK_DELETE, KMOD_NONE, Key::Delete, kModNone},
      {SDLK_F1, KMOD_NONE, Key::F1, kModNone},
      {SDLK_1, KMOD_NONE, Key::Digit1, kModNone},
      {SDLK_KP_9, KMOD_NONE, Key::Digit9, kModNone},
      {SDLK_z, KMOD_LCTRL, Key::Z, kModCtrl},
      {SDLK_z, Uint16(KMOD_RCTRL | KMOD_LSHIFT), Key::Z, kModCtrl | kModShift},
  };
  for (const Case& c : cases) {
    SDL_Event e = key(c.sym);
    // No key is really held down, so the expected modifiers can only come from the event itself.
    e.key.keysym.mod = c.mod;
    push(e);
  }
  std::vector<WindowEvent> events = inputEvents();
  // Each push must give exactly one event, since the loop below pairs events with cases by index.
  // Left and right Ctrl both count as kModCtrl, and keypad 9 as Digit9.
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].key, cases[i].key) << i;
    EXPECT_EQ(events[i].modifiers, cases[i].modifiers) << i;
  }
}

TEST_F(WindowEvents, KeyUpsTheRightButtonAndTheWheelAreTheirOwnEvents) {
  SDL_Event up = key(SDLK_w);
  // Key-down and key-up share the same SDL structure, so changing the type is enough to turn a
  // press into a release.
  up.type = SDL_KEYUP;
  push(up);
  up.key.keysym.sym = SDLK_x;  // no key of the game's
  push(up);
  push(mouse(SDL_MOUSEBUTTONDOWN, 30, 40, 0, SDL_BUTTON_RIGHT));
  push(mouse(SDL_MOUSEBUTTONUP, 90, 40, 0, SDL_BUTTON_RIGHT));
  push(mouse(SDL_MOUSEBUTTONDOWN, 30, 40, 0, SDL_BUTTON_MIDDLE));  // not the game's
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  push(wheel);
  std::vector<WindowEvent> events = inputEvents();
  // Six events went in; the release of x and the middle button are dropped.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, Type::KeyUp);
  EXPECT_EQ(events[0].key, Key::W);
  EXPECT_EQ(events[1].type, Type::SecondaryDown);
  EXPECT_EQ(events[2].type, Type::SecondaryUp);
  // Window units are scaled to drawable pixels: on a drawable twice kWidth wide, 90 becomes 180.
  EXPECT_FLOAT_EQ(events[2].position.x, 90 * float(width()) / float(kWidth));
  EXPECT_EQ(events[3].type, Type::Wheel);
  EXPECT_FLOAT_EQ(events[3].wheel, -2);
}

TEST_F(WindowEvents, MouseIsPointerZeroAndTouchCopiesAreDropped) {
  push(mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  // SDL also sends a touch as a mouse event marked with this id. Passing it on would report one
  // touch twice, as a finger and as the mouse.
  push(mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID));
  push(mouse(SDL_MOUSEBUTTONUP, 12, 22));
  std::vector<WindowEvent> events = inputEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, Type::PointerDown);
  EXPECT_EQ(events[1].type, Type::PointerUp);
  float scale = float(width()) / float(kWidth);  // 1 unless the screen is high-DPI
  EXPECT_EQ(events[0].pointer, 0);
  EXPECT_FLOAT_EQ(events[0].position.x, 10 * scale);
  EXPECT_FLOAT_EQ(events[0].position.y, 20 * scale);
}

// Pointer 0 belongs to the mouse, so fingers count from 1. Finger 100 gets 1 and 200 gets 2;
// lifting 100 frees 1, which 300 then takes while 200 keeps 2.
TEST_F(WindowEvents, EachFingerIsItsOwnPointerInDrawablePixels) {
  push(finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f));
  push(finger(SDL_FINGERDOWN, 200, 0.1f, 0.1f));
  push(finger(SDL_FINGERMOTION, 100, 0.6f, 0.25f));
  push(finger(SDL_FINGERUP, 100, 0.6f, 0.25f));
  push(finger(SDL_FINGERDOWN, 300, 0.2f, 0.2f));  // takes the freed id
  std::vector<WindowEvent> events = inputEvents();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].pointer, 1);
  EXPECT_EQ(events[1].pointer, 2);
  EXPECT_EQ(events[2].type, Type::PointerMove);
  EXPECT_EQ(events[2].pointer, 1);
  EXPECT_EQ(events[3].type, Type::PointerUp);
  EXPECT_EQ(events[4].pointer, 1);
  EXPECT_FLOAT_EQ(events[0].position.x, 0.5f * float(width()));
  EXPECT_FLOAT_EQ(events[0].position.y, 0.25f * float(height()));
}

TEST_F(WindowEvents, QuitIsReported) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  std::vector<WindowEvent> events = inputEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::Quit);
}

using WindowServices = GlTest;

TEST_F(WindowServices, ClipboardRoundTrip) {
  // The escaped bytes are one UTF-8 letter outside ASCII, so the text must survive as more than
  // plain ASCII.
  ASSERT_TRUE(window_->setClipboardText("brick 2x4 \xC5\x9F"));
  EXPECT_EQ(window_->clipboardText(), "brick 2x4 \xC5\x9F");
}

TEST_F(WindowServices, OpenLinkRefusesAnythingButWebUrls) {
  EXPECT_FALSE(window_->openLink("file:///etc/passwd"));
  EXPECT_FALSE(window_->openLink("javascript:alert(1)"));
  EXPECT_FALSE(window_->openLink("xdg-open; rm -rf ~"));
}

// Opening a window leaves the environment as it found it: programs the game starts later (a
// browser for a link) must see the user's compose table, or none, not the game's stand-in.
TEST(WindowStart, LeavesTheComposeTableSettingAsItWas) {
  const char* const kName = "XCOMPOSEFILE";
  // The cast gives both list elements the same type; a bare nullptr beside a string literal would
  // not compile in this loop.
  for (const char* before : {static_cast<const char*>(nullptr), "/home/someone/.XCompose"}) {
    SCOPED_TRACE(before ? before : "unset");
    if (before) {
      setenv(kName, before, 1);
    } else {
      unsetenv(kName);
    }
    std::string error;
    auto window = Window::open({.width = 64, .height = 64, .hidden = true}, &error);
    if (!window) GTEST_SKIP() << "no GL window: " << error;
    const char* after = std::getenv(kName);
    if (before) {
      ASSERT_NE(after, nullptr);
      EXPECT_STREQ(after, before);
    } else {
      // The message is streamed only when the expectation fails, and then after is not null.
      EXPECT_EQ(after, nullptr) << after;
    }
  }
  unsetenv(kName);
}

// The icon reaches the window manager as the window's _NET_WM_ICON: its size, then its pixels
// as ARGB. Pixels that do not make the square asked for are refused and leave no icon.
TEST_F(WindowServices, TheIconIsTheWindowsOwnAndABadOneIsRefused) {
  SDL_SysWMinfo info;
  // SDL reads the version the caller was built with from this struct, so it must be filled in
  // before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_->sdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
    GTEST_SKIP() << "not an X11 window";
  Display* display = info.info.x11.display;
  auto iconLongs = [&]() -> std::vector<unsigned long> {
    // SDL's requests may still sit in this connection's buffer. XSync sends them and waits until
    // the server has handled them; False keeps pending events queued.
    XSync(display, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False),
                       0, 1 << 16, False, AnyPropertyType, &type, &format, &count, &after, &data);
    std::vector<unsigned long> longs;
    // A property that does not exist comes back with format 0 and so gives an empty list. Xlib
    // hands out 32-bit items as C longs, which are 8 bytes wide on 64-bit Linux, hence the cast to
    // unsigned long.
    if (data && format == 32) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);
      longs.assign(values, values + count);
    }
    if (data) XFree(data);
    return longs;
  };
  // A 4 by 4 icon needs 64 bytes and this has 48. Size 0 is refused too, though its empty pixels
  // match it. Both come before the good icon, while the property can still be expected empty.
  EXPECT_FALSE(window_->setIcon(4, std::vector<std::uint8_t>(4 * 3 * 4, 255)));
  EXPECT_FALSE(window_->setIcon(0, {}));
  EXPECT_TRUE(iconLongs().empty());

  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 4 * 4; ++i) rgba.insert(rgba.end(), {200, 100, 50, 255});
  ASSERT_TRUE(window_->setIcon(4, rgba));
  const std::vector<unsigned long> icon = iconLongs();
  // Width and height, then 16 pixels.
  ASSERT_EQ(icon.size(), 2u + 16u);
  EXPECT_EQ(icon[0], 4u);
  EXPECT_EQ(icon[1], 4u);
  // The mask drops the upper half of a 64-bit long, which may hold copies of the sign bit. The
  // rest is alpha FF, then C8, 64 and 32 hex for 200, 100 and 50.
  EXPECT_EQ(icon[2] & 0xFFFFFFFFu, 0xFFC86432u);  // opaque, 200 100 50
}

// The driver loaded ahead of the context is the one Mesa's loader would find: in the first
// folder of LIBGL_DRIVERS_PATH when that is set, else in "dri" beside the system's libraries.
TEST(WindowStart, LooksForTheGlDriverWhereMesaLoadsIt) {
  const char* const kName = "LIBGL_DRIVERS_PATH";
  const char* const saved = std::getenv(kName);
  // Copied, because the pointer from getenv may no longer hold the old value once setenv changes
  // the variable.
  const std::string keep = saved ? saved : "";
  struct Case {
    const char* folders;  // null: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/opt/mesa/dri", "/opt/mesa/dri/swrast_dri.so"},
      {"/opt/first:/opt/second", "/opt/first/swrast_dri.so"},
  };
  for (const Case& c : cases) {
    setenv(kName, c.folders, 1);
    EXPECT_EQ(GlDriverPreload::driverPath(), c.expected) << c.folders;
  }
  // With the variable unset the folder depends on the system, so only the shape of the path is
  // checked: absolute, and ending in the dri folder and driver name.
  unsetenv(kName);
  const std::string beside = GlDriverPreload::driverPath();
  EXPECT_EQ(beside.front(), '/') << beside;
  EXPECT_TRUE(beside.ends_with("/dri/swrast_dri.so")) << beside;
  // If the variable was unset at the start, the unsetenv above has already restored that.
  if (saved) setenv(kName, keep.c_str(), 1);
}

TEST(WebLink, AcceptsOnlyHttpAndHttpsWithAHost) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.org/path?q=1", true},
      {"http://example.org", true},
      {"HTTPS://Example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"JavaScript://example.org/%0Aalert(1)", false},
      {"ftp://example.org", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--new-window", false},
      {"", false},
      {" https://example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isWebLink(c.url), c.accepted) << c.url;
}

}  // namespace
}  // namespace tess::test
