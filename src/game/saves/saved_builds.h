// Saved builds seen from outside the build scene: asking the next build scene to open one,
// as the list's open button does.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tess {

class Settings;

// The most bricks a build opens with: at this many the frame that gives them their bodies
// stays within half a second (the README's performance table); a larger build is refused
// whole, before anything of it is made.
inline constexpr std::size_t kBrickLimit = 100000;
// Why the stored build `name` cannot be opened, or nullopt when it can (as far as its size
// goes): counted from its text, without reading the records.
std::optional<std::string> tooLargeToOpen(const Settings& store, const std::string& name);

// Asks for `name` under "loadscene" when it is a listed build within the brick limit; false
// with *error otherwise.
bool requestSavedBuild(Settings& store, const std::string& name, std::string* error);

namespace saves {
// The build the next start of the build scene opens, "" for none. A request the store refuses
// to keep is held for the run instead: a read-only store still opens every build it holds,
// and a request consumed in this run stays consumed.
std::string requestedBuild(const Settings& store);
void setRequestedBuild(Settings& store, const std::string& name);
}  // namespace saves

}  // namespace tess
