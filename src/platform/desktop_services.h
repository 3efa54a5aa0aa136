// Desktop stand-ins of the platform services, drawn by the app in its ServiceOverlay: a
// full-screen house interstitial with a close control, a share sheet that copies or opens,
// the intent bridge whose chooser opens that sheet, screen capture to PNG, links through
// the browser, and a reminder schedule kept in the app's store and shown while the app runs.
#pragma once

#include <memory>
#include <string>

#include "engine/services.h"
#include "engine/settings.h"
#include "platform/service_overlay.h"

namespace tess {

class Window;

// The reminder schedule in the store, under a key of our own.
class DesktopNotifications : public NotificationService {
 public:
  static constexpr const char* kKey = "tessellon.reminder";
  DesktopNotifications(ServiceOverlay& overlay, std::function<double()> now);
  void useStore(Settings* store) { store_ = store; }
  void cancelAll() override;
  void registerChannel(const NotificationChannel& channel) override;
  int send(const Reminder& reminder, const std::string& channelId) override;
  // Shows a reminder that came due and moves it to its next time.
  void poll();

 private:
  ServiceOverlay& overlay_;
  std::function<double()> now_;
  Settings* store_ = nullptr;
  std::string channelName_;
};

// "none", or the scheduled reminder in a few lines, for `tessellon --notifications`. A
// repeating reminder whose time passed while the app was closed is told by its next time
// after `now`; one that does not repeat and has passed is told as due.
std::string describeReminderSchedule(const Settings& store, double now = wallClockSeconds());

struct DesktopServices {
  Services services;
  std::shared_ptr<DesktopNotifications> notifications;
};

// `window` must outlive the services; `dataDir` is where screenshots go.
DesktopServices makeDesktopServices(ServiceOverlay& overlay, Window& window,
                                    const std::string& dataDir);

}  // namespace tess
