// The desktop stand-ins that need no window: the overlay's sheets and the reminder schedule.
#include <gtest/gtest.h>

#include "platform/desktop_services.h"
#include "platform/service_overlay.h"

namespace tess {
namespace {

// Checks the overlay and the reminder schedule without a window, by handing them plain values and
// reading back a draw list or stored text. The overlay takes pointer events with the screen size,
// and appends its sheets and notes to the caller's list for a given time in seconds. The reminder
// tests join the two halves: a schedule kept as text in a settings store is polled, and what is
// due comes out as a note in the overlay's draws. Time is always passed in or read from a
// variable, so no test waits.
TEST(ServiceOverlay, ASheetTakesEveryPointerAndRunsAnActionOnReleaseOverIt) {
  ServiceOverlay overlay;
  EXPECT_FALSE(overlay.pointer({10, 10}, true, 1280, 720)) << "nothing open: the game gets it";
  int closed = 0;
  overlay.open(
      {.title = "A house advert", .actions = {{"Close", [&] { ++closed; }}}, .fullScreen = true});
  std::vector<UIDraw> ui;
  overlay.appendDraws(ui, 1280, 720, 0);
  // Points into ui, so the list must not grow while button is in use.
  const UIDraw* button = nullptr;
  for (const UIDraw& d : ui)
    if (d.kind == UIDraw::Kind::Text && d.text == "Close") button = &d;
  ASSERT_TRUE(button);
  Vec2 centre{button->rect.x + button->rect.w / 2, button->rect.y + button->rect.h / 2};

  // The press at (5, 5) misses the button yet is still taken, and the release over the button must
  // not count, since a click needs both ends on it.
  EXPECT_TRUE(overlay.pointer({5, 5}, true, 1280, 720));
  EXPECT_TRUE(overlay.pointer(centre, false, 1280, 720)) << "pressed elsewhere: not a click";
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(overlay.modal());
  EXPECT_TRUE(overlay.pointer(centre, true, 1280, 720));
  EXPECT_TRUE(overlay.pointer(centre, false, 1280, 720));
  EXPECT_EQ(closed, 1);
  // The action only counts, so it is the overlay itself that closes the sheet after running it.
  EXPECT_FALSE(overlay.modal());
}

// A note (the reminder, a copy confirmation) goes where the game draws nothing: not over a
// control nor a title, wherever those stand, and two notes never on one another.
TEST(ServiceOverlay, NotesGoWhereTheGameDrawsNothingAndLastTheirTime) {
  auto drawn = [](Rect r) {
    UIDraw d;
    d.rect = r;
    d.color = {0.2f, 0.3f, 0.5f, 1};
    return d;
  };
  struct Layout {
    const char* what;
    std::vector<Rect> taken;
  };
  const Layout layouts[] = {
      {"a menu title across the top", {{330, 40, 620, 150}}},
      {"a catalogue down the right", {{1004, 24, 252, 540}, {24, 24, 432, 116}}},
      {"nothing", {}},
  };
  for (const Layout& l : layouts) {
    ServiceOverlay o;
    // Both notes start at 100: they must still be drawn at 101 and be gone by 105.
    o.toast("Tessellon: Let's create something!", 100);
    o.toast("The text is copied", 100);
    std::vector<UIDraw> ui;
    for (const Rect& r : l.taken) ui.push_back(drawn(r));
    // If this rect counted as taken, no free place would be left for either note.
    ui.push_back(drawn({0, 0, 1280, 720}));  // a whole-screen backdrop counts for nothing
    // Draws from this index on are the overlay's own, and each note is recognised by its one
    // panel.
    const std::size_t game = ui.size();
    o.appendDraws(ui, 1280, 720, 101);
    std::vector<Rect> notes;
    for (std::size_t i = game; i < ui.size(); ++i)
      if (ui[i].kind == UIDraw::Kind::Panel) notes.push_back(ui[i].rect);
    ASSERT_EQ(notes.size(), 2u) << l.what;
    // Rects that merely share an edge count as apart, hence <= and not <.
    auto apart = [](const Rect& a, const Rect& b) {
      return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    };
    EXPECT_TRUE(apart(notes[0], notes[1])) << l.what;
    for (const Rect& n : notes) {
      EXPECT_TRUE(n.x >= 0 && n.y >= 0 && n.x + n.w <= 1280 && n.y + n.h <= 720) << l.what;
      for (const Rect& t : l.taken) EXPECT_TRUE(apart(n, t)) << l.what;
    }
    std::vector<UIDraw> later;
    o.appendDraws(later, 1280, 720, 105);
    EXPECT_TRUE(later.empty()) << l.what << ": gone after their seconds";
  }
}

TEST(DesktopNotifications, TheScheduleLivesInTheStoreIsReplacedAndShownWhenDue) {
  auto store = openMemorySettings();
  ServiceOverlay overlay;
  double now = 1'000'000;
  // The clock reads now by reference, so changing the variable below moves time for the object.
  DesktopNotifications n(overlay, [&] { return now; });
  n.useStore(store.get());
  EXPECT_EQ(describeReminderSchedule(*store, now), "no reminder scheduled\n");

  const Reminder r{.title = "Tessellon",
                   .text = "Let's create something!",
                   .fireTime = now + 86'400,
                   .repeatInterval = 86'400};
  n.cancelAll();
  n.registerChannel({.id = "channel_id", .name = "Default Channel"});
  n.send(r, "channel_id");
  const std::string first = store->getText(DesktopNotifications::kKey);
  // Cancelling removes the key but must keep the registered channel: the same reminder sent again
  // has to give identical text, channel name included.
  n.cancelAll();
  EXPECT_FALSE(store->has(DesktopNotifications::kKey));
  n.send(r, "channel_id");
  EXPECT_EQ(store->getText(DesktopNotifications::kKey), first);
  EXPECT_NE(describeReminderSchedule(*store, now).find("Default Channel"), std::string::npos);

  n.poll();
  std::vector<UIDraw> ui;
  overlay.appendDraws(ui, 1280, 720, now);
  EXPECT_TRUE(ui.empty()) << "not due yet";

  // Now 1,259,205. The reminder was due at 1,086,400, 1,172,800 and 1,259,200, so the next daily
  // time is 1,345,600, not a day after the moment it was shown.
  now += 3 * 86'400 + 5;  // the app was closed for three days
  n.poll();
  overlay.appendDraws(ui, 1280, 720, now);
  bool shown = false;
  for (const UIDraw& d : ui) shown |= d.text == "Tessellon: Let's create something!";
  EXPECT_TRUE(shown);
  // Shown once, then back on its daily time.
  DesktopNotifications again(overlay, [&] { return now; });
  // A second object on the same store must leave the advanced time in place.
  again.useStore(store.get());
  const std::string next = store->getText(DesktopNotifications::kKey);
  EXPECT_NE(next.find("fire 1345600"), std::string::npos) << next;
}

}  // namespace
}  // namespace tess
