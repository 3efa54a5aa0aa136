/*
 * Walks a scene's objects once, hidden ones included, and gives a ClickSound to the buttons that
 * lack one, its clip chosen by name prefix. The build scene's rules are a table the caller passes
 * in.
 */
#include "content/scenes/click_sounds.h"

#include "content/game_content.h"
#include "content/sounds.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/shell/click_sound.h"

namespace tess {

void addClickSounds(Runtime& rt, const GameContent& content, const std::vector<ClickRule>& rules) {
  for (Object* o : rt.allIncludingInactive()) {
    if (!o->get<Button>() || o->get<ClickSound>()) continue;
    std::string_view clip = content::kClickSound;
    for (const ClickRule& r : rules)
      if (o->name().starts_with(r.namePrefix)) {
        clip = r.clip;
        break;
      }
    if (!clip.empty()) o->add<ClickSound>().sound = content.clip(std::string(clip));
  }
}

// Matching is case-sensitive: "button" takes "button7" but not "ButtonColor7".
const std::vector<ClickRule>& buildSceneClickRules() {
  static const std::vector<ClickRule> rules = {
      {"ButtonTurn", content::kRotateSound},
      {"ButtonCopy", content::kBrickEffectSound},
      {"button", content::kClickSoftSound},
      {"ButtonColor", content::kClickSoftSound},
  };
  return rules;
}

}  // namespace tess
