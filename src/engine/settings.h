// Stored settings: the app's persistent key-value store of integers and texts.
// A missing key reads 0 or "". Every write is durable when the call returns.
#pragma once

#include <memory>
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
  virtual int getInt(const std::string& key) const = 0;          // 0 if missing or text
  virtual std::string getText(const std::string& key) const = 0;  // "" if missing or int
  virtual bool has(const std::string& key) const = 0;
  virtual bool setInt(const std::string& key, int value) = 0;
  virtual bool setText(const std::string& key, const std::string& value) = 0;
  virtual bool remove(const std::string& key) = 0;
  virtual bool clear() = 0;
  // All of the writes in one transaction, in order: either every one lands or none does.
  virtual bool apply(const std::vector<SettingsWrite>& writes) = 0;
};

// SQLite file store. Returns null and fills `error` when the file cannot be opened.
std::unique_ptr<Settings> openSqliteSettings(const std::string& path, std::string* error = nullptr);
// A private in-memory store (tests, or when the data folder cannot be written).
std::unique_ptr<Settings> openMemorySettings();

}  // namespace tess
