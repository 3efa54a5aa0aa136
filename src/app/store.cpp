/*
 * Opens settings.db in the data folder and passes its messages to the log, if given.
 */
#include "app/store.h"

namespace tess {

std::unique_ptr<Settings> openStore(const std::string& dataDir, Log* log) {
  return openRecoveringSettings(dataDir + "/settings.db", [log](const std::string& line) {
    if (log) log->write(line);
  });
}

}  // namespace tess
