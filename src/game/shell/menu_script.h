// MenuScript: the main menu's controller. The consent gate (age picker, privacy policy,
// agreement), start and quit, and a hidden reset of every stored setting after six presses
// of an unremarkable control.
#pragma once

#include <string>
#include <string_view>

#include "engine/object.h"

namespace tess {

class Operations;

struct MenuScriptFields {
  Handle panelPolicy;      // the consent panel, shown at start until the user agrees
  Handle txtage;           // the label showing the picked age
  std::string privacyurl;  // the privacy-policy page (a deployment setting)
};

class MenuScript : public EditorComponent<MenuScript, MenuScriptFields> {
 public:
  static constexpr std::string_view kTypeName = "MenuScript";
  static constexpr int kMinAge = 1, kMaxAge = 99, kDefaultAge = 18;
  static constexpr int kResetPresses = 6;
  static constexpr const char* kResetLogLine = "All stored settings were reset.";
  static constexpr const char* kResetFailedLogLine = "Stored settings could not be reset.";
  static constexpr const char* kConsentFailedLogLine = "Consent could not be stored.";

  void onStart() override;

  void StartGame();
  void exitgame();
  void ageup();
  void agedown();
  void Agreed();
  void openprivacyurl();
  void ResetStoredSettings();

 private:
  void showAge();

  int selectedage = kDefaultAge;
  int clickcount = 0;  // presses of the reset control since the menu was loaded
};

void registerShellOperations(Operations& ops);

}  // namespace tess
