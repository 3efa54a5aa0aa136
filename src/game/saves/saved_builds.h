// Saved builds seen from outside the build scene: asking the next build scene to open one,
// as the list's open button does.
#pragma once

#include <string>

namespace tess {

class Settings;

// Asks for `name` under "loadscene" when it is a listed build; false with *error otherwise.
bool requestSavedBuild(Settings& store, const std::string& name, std::string* error);

namespace saves {
// The build the next start of the build scene opens, "" for none. A request the store refuses
// to keep is held for the run instead: a read-only store still opens every build it holds,
// and a request consumed in this run stays consumed.
std::string requestedBuild(const Settings& store);
void setRequestedBuild(Settings& store, const std::string& name);
}  // namespace saves

}  // namespace tess
