#include <filesystem>

#include "engine/log.h"
#include "engine/settings.h"

namespace tess {

// The stored settings in the data folder; a memory store when the file cannot be used, so
// the game still runs (and says so in the log).
std::unique_ptr<Settings> openStore(const std::string& dataDir, Log* log) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::string error;
  if (auto s = openSqliteSettings(dataDir + "/settings.db", &error)) return s;
  if (log) log->write("Stored settings unavailable, using memory: " + error);
  return openMemorySettings();
}

}  // namespace tess
