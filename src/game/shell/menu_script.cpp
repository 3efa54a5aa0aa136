#include "game/shell/menu_script.h"

#include <limits>
#include <string>

#include "engine/number_reader.h"
#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/shell/scene_names.h"

namespace tess {

namespace {

constexpr const char* kPolicyAgreed = "PolicyAgreed";
constexpr const char* kAge = "Age";

Text* labelOf(const Handle& h) {
  Object* o = h.get();
  return o ? o->get<Text>() : nullptr;
}

}  // namespace

void MenuScript::onStart() {
  // Only 1 counts as agreed; a missing key reads 0.
  if (runtime().settings().getInt(kPolicyAgreed) != 1)
    if (Object* panel = panelPolicy.get()) panel->setActive(true);
}

void MenuScript::StartGame() { runtime().loadScene(kLoadingScene); }

void MenuScript::exitgame() { runtime().requestQuit(); }

void MenuScript::ageup() {
  if (selectedage >= kMaxAge) return;
  ++selectedage;
  showAge();
}

void MenuScript::agedown() {
  if (selectedage <= kMinAge) return;
  --selectedage;
  showAge();
}

void MenuScript::showAge() {
  if (Text* t = labelOf(txtage)) t->text = std::to_string(selectedage);
}

void MenuScript::Agreed() {
  // The age stored is the one the label shows; a label that is no number must not leave the
  // consent stored without an age, so the picker's own value stands in for it.
  int age = selectedage;
  if (Text* t = labelOf(txtage)) {
    const auto shown =
        readInt(t->text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (shown) age = *shown;
  }
  // Consent and age land together or not at all.
  if (!runtime().settings().apply({{kPolicyAgreed, 1}, {kAge, age}}))
    runtime().log().write(kConsentFailedLogLine);
  if (Object* panel = panelPolicy.get()) panel->setActive(false);
  runtime().loadScene(runtime().sceneName());
}

void MenuScript::openprivacyurl() { runtime().services().links->openLink(privacyurl); }

void MenuScript::ResetStoredSettings() {
  if (++clickcount < kResetPresses) return;
  clickcount = 0;
  runtime().log().write(runtime().settings().clear() ? kResetLogLine : kResetFailedLogLine);
}

void registerShellOperations(Operations& ops) {
  ops.add<MenuScript>("StartGame", &MenuScript::StartGame);
  ops.add<MenuScript>("exitgame", &MenuScript::exitgame);
  ops.add<MenuScript>("ageup", &MenuScript::ageup);
  ops.add<MenuScript>("agedown", &MenuScript::agedown);
  ops.add<MenuScript>("Agreed", &MenuScript::Agreed);
  ops.add<MenuScript>("openprivacyurl", &MenuScript::openprivacyurl);
  ops.add<MenuScript>("ResetStoredSettings", &MenuScript::ResetStoredSettings);
}

}  // namespace tess
