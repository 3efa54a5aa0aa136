// Settings in a plain map: private in-memory stores.
#include <map>
#include <variant>

#include "engine/settings.h"

namespace tess {
namespace {

// A map cannot fail to open, which is what the fallback store needs.
class MemorySettings final : public Settings {
 public:
  explicit MemorySettings(bool readOnly) : readOnly_(readOnly) {}

  // A missing key and a key holding text both read as 0; has() tells a missing key from a stored
  // 0.
  int getInt(const std::string& key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : 0;
  }

  std::string getText(const std::string& key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string();
  }

  bool has(const std::string& key) const override { return values_.count(key) != 0; }
  bool setInt(const std::string& key, int value) override { return apply({{key, value}}); }
  bool setText(const std::string& key, const std::string& value) override {
    return apply({{key, value}});
  }
  // Like both setters, this goes through apply(), so they share its read-only check.
  bool remove(const std::string& key) override { return apply({{key, {}}}); }
  bool clear() override {
    if (readOnly_) return false;
    values_.clear();
    return true;
  }
  // A read-only store refuses the whole batch before touching anything. Otherwise writes run in
  // order and the last one for a key wins: 1 then 2 leaves 2. A new value may change the key's
  // type, and erasing an absent key still succeeds.
  bool apply(const std::vector<SettingsWrite>& writes) override {
    if (readOnly_) return false;
    for (const SettingsWrite& w : writes) {
      if (const int* i = std::get_if<int>(&w.value))
        values_[w.key] = *i;
      else if (const auto* t = std::get_if<std::string>(&w.value))
        values_[w.key] = *t;
      else
        values_.erase(w.key);
    }
    return true;
  }

 private:
  bool readOnly_;
  std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace

// Each call makes a separate, empty store. A read-only one therefore stays empty, and its reads
// give 0 or empty text.
std::unique_ptr<Settings> openMemorySettings(bool readOnly) {
  return std::make_unique<MemorySettings>(readOnly);
}

}  // namespace tess
