// The save panel's list of saved builds, shown from a list text ("-Build 1-Build 3").
#pragma once

#include <string_view>

namespace tess {

class GameManager;

namespace saves {

// Entries of the list, oldest first, at their places under the manager's list panel.
// `remake`: every entry is made anew, its picture read from the store again (the panel's
// opening); otherwise an entry that already stands for a listed build stays, moved to its
// place, and only the missing ones are made (after a save or a deletion, which change no
// listed build's picture). Entries that go are destroyed and end with the frame.
// Failures are logged as "ShowSavedScenes error.".
void showSavedList(GameManager& gm, std::string_view list, bool remake);

}  // namespace saves
}  // namespace tess
