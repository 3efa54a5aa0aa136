// The app's stored settings in its data folder.
#pragma once

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

namespace tess {
// The SQLite store in dataDir; a memory store (and a line in `log`) when the file cannot be
// used, so the game still runs.
std::unique_ptr<Settings> openStore(const std::string& dataDir, Log* log);
}  // namespace tess
