// The desktop stand-ins that need no window: the overlay's sheets and the reminder schedule.
#include <gtest/gtest.h>

#include "platform/desktop_services.h"
#include "platform/service_overlay.h"

namespace tess {
namespace {

TEST(ServiceOverlay, ASheetTakesEveryPointerAndRunsAnActionOnReleaseOverIt) {
  ServiceOverlay overlay;
  EXPECT_FALSE(overlay.pointer({10, 10}, true, 1280, 720)) << "nothing open: the game gets it";
  int closed = 0;
  overlay.open({.title = "A house advert", .actions = {{"Close", [&] { ++closed; }}}, .fullScreen = true});
  std::vector<UIDraw> ui;
  overlay.appendDraws(ui, 1280, 720, 0);
  const UIDraw* button = nullptr;
  for (const UIDraw& d : ui)
    if (d.kind == UIDraw::Kind::Text && d.text == "Close") button = &d;
  ASSERT_TRUE(button);
  Vec2 centre{button->rect.x + button->rect.w / 2, button->rect.y + button->rect.h / 2};

  EXPECT_TRUE(overlay.pointer({5, 5}, true, 1280, 720));
  EXPECT_TRUE(overlay.pointer(centre, false, 1280, 720)) << "pressed elsewhere: not a click";
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(overlay.modal());
  EXPECT_TRUE(overlay.pointer(centre, true, 1280, 720));
  EXPECT_TRUE(overlay.pointer(centre, false, 1280, 720));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(overlay.modal());
}

TEST(DesktopNotifications, TheScheduleLivesInTheStoreIsReplacedAndShownWhenDue) {
  auto store = openMemorySettings();
  ServiceOverlay overlay;
  double now = 1'000'000;
  DesktopNotifications n(overlay, [&] { return now; });
  n.useStore(store.get());
  EXPECT_EQ(describeReminderSchedule(*store, now), "no reminder scheduled\n");

  const Reminder r{.title = "Tessellon", .text = "Let's create something!", .fireTime = now + 86'400,
                   .repeatInterval = 86'400};
  n.cancelAll();
  n.registerChannel({.id = "channel_id", .name = "Default Channel"});
  n.send(r, "channel_id");
  const std::string first = store->getText(DesktopNotifications::kKey);
  n.cancelAll();
  EXPECT_FALSE(store->has(DesktopNotifications::kKey));
  n.send(r, "channel_id");
  EXPECT_EQ(store->getText(DesktopNotifications::kKey), first);
  EXPECT_NE(describeReminderSchedule(*store, now).find("Default Channel"), std::string::npos);

  n.poll();
  std::vector<UIDraw> ui;
  overlay.appendDraws(ui, 1280, 720, now);
  EXPECT_TRUE(ui.empty()) << "not due yet";

  now += 3 * 86'400 + 5;  // the app was closed for three days
  n.poll();
  overlay.appendDraws(ui, 1280, 720, now);
  bool shown = false;
  for (const UIDraw& d : ui) shown |= d.text == "Tessellon: Let's create something!";
  EXPECT_TRUE(shown);
  // Shown once, then back on its daily time.
  DesktopNotifications again(overlay, [&] { return now; });
  again.useStore(store.get());
  const std::string next = store->getText(DesktopNotifications::kKey);
  EXPECT_NE(next.find("fire 1345600"), std::string::npos) << next;
}

}  // namespace
}  // namespace tess
