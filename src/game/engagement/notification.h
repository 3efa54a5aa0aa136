// Notification: when its scene starts, replaces any reminder scheduled before with one due a
// day later that repeats daily.
#pragma once

#include "engine/object.h"
#include "engine/services.h"

namespace tess {

struct NotificationFields {};

class Notification : public EditorComponent<Notification, NotificationFields> {
 public:
  static constexpr std::string_view kTypeName = "Notification";
  static constexpr double kDay = 24 * 60 * 60;
  static NotificationChannel channel();
  void onStart() override;
};

}  // namespace tess
