// Click sounds for a scene's buttons: every button gets a ClickSound whose clip follows from
// the button's name by the first rule whose prefix it starts with; a rule with no clip keeps
// that button silent. Call at the end of a scene builder.
#pragma once

#include <string_view>
#include <vector>

namespace tess {

class Runtime;
struct GameContent;

struct ClickRule {
  std::string_view namePrefix;
  std::string_view clip;  // "" = silent
};

// Buttons no rule names play the plain click.
void addClickSounds(Runtime& rt, const GameContent& content,
                    const std::vector<ClickRule>& rules = {});

// The build scene's rules: turns swish, the copy button thumps, the catalogue and the palette
// click softly.
const std::vector<ClickRule>& buildSceneClickRules();

}  // namespace tess
