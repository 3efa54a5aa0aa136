#include "app/store.h"

#include <filesystem>

namespace tess {

std::unique_ptr<Settings> openStore(const std::string& dataDir, Log* log) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::string error;
  if (auto s = openSqliteSettings(dataDir + "/settings.db", &error)) return s;
  if (log) log->write("Stored settings unavailable, using memory: " + error);
  return openMemorySettings();
}

}  // namespace tess
