// The app's stored settings in its data folder.
#pragma once

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

namespace tess {
// The SQLite store in dataDir, made sound as openRecoveringSettings says (a damaged file set
// aside, an unwritable one read); what happened goes to `log`, one line each. The first
// store opened on a folder locks it for the rest of the process: a second game on the same
// folder opens its store read-only, says so on stderr, and its notice tells the player that
// progress cannot be saved. A folder made here is private (0700), and so is the store file.
std::unique_ptr<Settings> openStore(const std::string& dataDir, Log* log);
}  // namespace tess
