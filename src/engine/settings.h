// Stored settings: the app's persistent key-value store of integers and texts.
// A missing key reads 0 or "". Every write that returns true is durable when the call returns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tess {

// One change of a batch: an integer, a text, or (monostate) the key's removal.
struct SettingsWrite {
  std::string key;
  std::variant<std::monostate, int, std::string> value;
};

// Writes return false when the store refused them (disk full, read-only, damaged); the value
// is then as it was before the call.
class Settings {
 public:
  virtual ~Settings() = default;
  virtual int getInt(const std::string& key) const = 0;           // 0 if missing or text
  virtual std::string getText(const std::string& key) const = 0;  // "" if missing or int
  virtual bool has(const std::string& key) const = 0;
  virtual bool setInt(const std::string& key, int value) = 0;
  virtual bool setText(const std::string& key, const std::string& value) = 0;
  virtual bool remove(const std::string& key) = 0;
  virtual bool clear() = 0;
  // All of the writes in one transaction, in order: either every one lands or none does.
  virtual bool apply(const std::vector<SettingsWrite>& writes) = 0;

  // What `compose` returns, made from what it read, in one write transaction that keeps every
  // other writer (another connection, another process) out between the reads and the writes.
  // `compose` reads through the store it is given; nullopt writes nothing. False when nothing
  // was written; an exception from `compose` leaves the store as it was and passes on.
  using Composer = std::function<std::optional<std::vector<SettingsWrite>>(const Settings&)>;
  virtual bool update(const Composer& compose) {
    std::optional<std::vector<SettingsWrite>> writes = compose(*this);
    return writes && apply(*writes);
  }

  // Texts for this run only, never stored: what must cross a scene load also when the store
  // refuses writes. Null when nothing is held under the key.
  void holdForRun(const std::string& key, std::string value) { held_[key] = std::move(value); }
  void releaseHeld(const std::string& key) { held_.erase(key); }
  const std::string* heldForRun(const std::string& key) const {
    auto it = held_.find(key);
    return it == held_.end() ? nullptr : &it->second;
  }

  // What the player must be told about this store, or "": set when writes cannot last (the
  // file or its folder is read-only, or no file could be opened at all).
  const std::string& notice() const { return notice_; }
  void setNotice(std::string text) { notice_ = std::move(text); }

  // Called after each write that landed, once its transaction is committed: a platform that
  // keeps the file somewhere else as well (a browser's storage) copies it out then.
  void setAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }

 protected:
  void wrote() const {
    if (afterWrite_) afterWrite_();
  }

 private:
  std::string notice_;
  std::map<std::string, std::string> held_;
  std::function<void()> afterWrite_;
};

// The notice of a store whose writes cannot last.
extern const char* const kCannotSaveNotice;

struct SqliteOptions {
  bool readOnly = false;      // open for reading only; every write is refused
  std::int64_t maxPages = 0;  // > 0: the file may not grow past this many pages (4 KiB each)
};

// Why a SQLite file could not be opened.
enum class StoreFailure {
  None,
  Damaged,      // not a database, truncated, damaged pages, a folder in its place
  CannotWrite,  // the file or its folder refuses writes (it may still open read-only)
  Other,
};

struct SqliteOpening {
  std::unique_ptr<Settings> store;  // null when it could not be opened
  StoreFailure failure = StoreFailure::None;
  std::string error;  // "path: what went wrong"
};

// SQLite file store; the folder is made when missing.
SqliteOpening openSqliteStore(const std::string& path, const SqliteOptions& options = {});
// The same; null (and `error` filled) when the file cannot be opened.
std::unique_ptr<Settings> openSqliteSettings(const std::string& path, std::string* error = nullptr);
// A private in-memory store (tests, or when no file can be used). A read-only one refuses
// every write.
std::unique_ptr<Settings> openMemorySettings(bool readOnly = false);

// The app's store at `path`, made sound whatever is found there:
//  - a damaged file (or a folder in its place) is moved aside, kept under a new name, and a
//    fresh file store is made in its place;
//  - a file or folder that refuses writes is opened read-only, so its values still read;
//  - when nothing can be opened, a memory store.
// `log` gets one line for each of those; the store's notice() then says what the player
// must be told (read-only and memory stores cannot save progress).
std::unique_ptr<Settings> openRecoveringSettings(const std::string& path,
                                                 const std::function<void(const std::string&)>& log,
                                                 const SqliteOptions& options = {});

}  // namespace tess
