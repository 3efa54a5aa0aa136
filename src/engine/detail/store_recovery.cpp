// Opening the app's store whatever is found at its path: damaged files are set aside (never
// deleted), unwritable ones read, and the player told when progress cannot be saved.
#include <ctime>
#include <filesystem>

#include "engine/settings.h"

namespace tess {

const char* const kCannotSaveNotice =
    "Progress cannot be saved: the stored settings cannot be written.";

namespace {

namespace fs = std::filesystem;

// A free name beside `path` that says when and why it was set aside.
fs::path asideName(const fs::path& path, const char* why = ".damaged-") {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path base = path;
  base += std::string(why) + stamp;
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) {
    candidate = base;
    candidate += "-" + std::to_string(n);
  }
  return candidate;
}

// Renames the file (or folder) and its journal side files, which belong to it and would
// otherwise be read into the fresh file. Returns the new name, or "" with `*why`.
std::string moveAside(const fs::path& path, std::string* why) {
  fs::path aside = asideName(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    *why = ec.message();
    return {};
  }
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    fs::path from = path, to = aside;
    from += side;
    to += side;
    if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, to, ec);
  }
  return aside.string();
}

fs::path withSuffix(const fs::path& path, const char* suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

// A write-ahead log left beside a sound file by another copy of it (a file put back from a
// backup, a copied folder) holds pages of another database, and reading them in damages
// this one; and a log that is no file at all (a FIFO) cannot be read. When the file opens
// sound without its log, the log is what does not belong: it is set aside (with its index,
// which describes it) and the file kept. Null otherwise, with the log back in its place.
std::unique_ptr<Settings> withoutForeignLog(const fs::path& path, const SqliteOptions& options,
                                            const std::function<void(const std::string&)>& log) {
  const fs::path wal = withSuffix(path, "-wal"), shm = withSuffix(path, "-shm");
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || !fs::exists(fs::symlink_status(wal, ec))) return nullptr;
  const fs::path walAside = asideName(wal, ".unused-");
  const fs::path shmAside = asideName(shm, ".unused-");
  fs::rename(wal, walAside, ec);
  if (ec) return nullptr;
  const bool hadIndex = fs::exists(fs::symlink_status(shm, ec));
  if (hadIndex) fs::rename(shm, shmAside, ec);
  SqliteOpening opening = openSqliteStore(path.string(), options);
  if (opening.store) {
    log("Stored settings: a write-ahead log that does not belong to " + path.string() +
        " was moved to " + walAside.string());
    return std::move(opening.store);
  }
  fs::rename(walAside, wal, ec);
  if (hadIndex) fs::rename(shmAside, shm, ec);
  return nullptr;
}

std::unique_ptr<Settings> cannotSave(std::unique_ptr<Settings> store) {
  store->setNotice(kCannotSaveNotice);
  return store;
}

}  // namespace

std::unique_ptr<Settings> openRecoveringSettings(const std::string& path,
                                                 const std::function<void(const std::string&)>& log,
                                                 const SqliteOptions& options) {
  SqliteOpening opening = openSqliteStore(path, options);
  if (opening.store) return std::move(opening.store);

  if (opening.failure == StoreFailure::Damaged) {
    if (auto kept = withoutForeignLog(path, options, log)) return kept;
    std::string why;
    std::string aside = moveAside(path, &why);
    if (aside.empty()) {
      log("Stored settings damaged (" + opening.error + ") and cannot be moved aside (" + why +
          "); progress cannot be saved");
      return cannotSave(openMemorySettings(true));
    }
    log("Stored settings damaged (" + opening.error + "), moved to " + aside +
        "; starting a fresh store");
    opening = openSqliteStore(path, options);
    if (opening.store) return std::move(opening.store);
  }

  if (opening.failure == StoreFailure::CannotWrite) {
    SqliteOptions reading = options;
    reading.readOnly = true;
    if (SqliteOpening ro = openSqliteStore(path, reading); ro.store) {
      log("Stored settings are read-only (" + opening.error + "); progress cannot be saved");
      return cannotSave(std::move(ro.store));
    }
  }
  log("Stored settings unavailable (" + opening.error + "); progress cannot be saved");
  return cannotSave(openMemorySettings(true));
}

}  // namespace tess
