/*
 * Replaces scheduled notifications with a single daily reminder each time the component starts.
 */
#include "game/engagement/notification.h"

#include "engine/runtime.h"

namespace tess {

NotificationChannel Notification::channel() {
  return {.id = "channel_id",
          .name = "Default Channel",
          .description = "Generic notifications",
          .importance = 3};
}

void Notification::onStart() {
  Services& s = runtime().services();
  NotificationService& service = *s.notifications;
  // Cancelling first keeps repeated starts from piling up reminders. Each start also moves the due
  // time: started at 10:00, the next one comes 86400 seconds later.
  service.cancelAll();
  service.registerChannel(channel());
  Reminder reminder{.title = "Tessellon",
                    .text = "Let's create something!",
                    .smallIcon = "icon_small",
                    .largeIcon = "icon_large",
                    .fireTime = s.now() + kDay,
                    .repeatInterval = kDay};
  // This id must equal the one set in channel().
  service.send(reminder, "channel_id");
}

}  // namespace tess
