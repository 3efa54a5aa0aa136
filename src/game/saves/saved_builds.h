// Saved builds seen from outside the build scene: asking the next build scene to open one,
// as the list's open button does.
#pragma once

#include <string>

namespace tess {

class Settings;

// Stores `name` under "loadscene" when it is a listed build; false with *error otherwise.
bool requestSavedBuild(Settings& store, const std::string& name, std::string* error);

}  // namespace tess
