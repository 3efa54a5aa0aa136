// The app's stored settings in its data folder.
#pragma once

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/settings.h"

namespace tess {
// The SQLite store in dataDir, made sound as openRecoveringSettings says (a damaged file set
// aside, an unwritable one read); what happened goes to `log`, one line each.
std::unique_ptr<Settings> openStore(const std::string& dataDir, Log* log);
}  // namespace tess
