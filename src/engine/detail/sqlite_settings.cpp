// Settings over one SQLite table, and a plain map for private in-memory stores.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/settings.h"

namespace tess {
namespace {

// A row keeps its value in the column of its kind; the other value column stays NULL.
enum Kind : int { kIntKind = 0, kTextKind = 1 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, tval TEXT) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT kind, ival, tval FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, kind, ival, tval) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
    "tval = excluded.tval";
constexpr const char* kRemove = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM settings";

// Resets a statement when the call that used it ends, so every call starts clean and the
// borrowed (SQLITE_STATIC) key and value buffers are never read after the call returns.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

class SqliteSettings final : public Settings {
 public:
  static std::unique_ptr<Settings> open(const std::string& path, std::string* error) {
    std::unique_ptr<SqliteSettings> store(new SqliteSettings());
    std::string failure = store->setUp(path);
    if (failure.empty()) return store;
    if (error) *error = path + ": " + failure;
    return nullptr;
  }

  ~SqliteSettings() override {
    for (sqlite3_stmt* statement : {select_, upsert_, remove_, clear_}) {
      sqlite3_finalize(statement);  // harmless on null
    }
    sqlite3_close(db_);  // harmless on null; all statements are finalized above
  }

  int getInt(const std::string& key) const override {
    StatementUse use(select_);
    if (!seek(key) || sqlite3_column_int(select_, 0) != kIntKind) return 0;
    return sqlite3_column_int(select_, 1);
  }

  std::string getText(const std::string& key) const override {
    StatementUse use(select_);
    if (!seek(key) || sqlite3_column_int(select_, 0) != kTextKind) return {};
    // column_text before column_bytes: the byte count is that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(select_, 2)));
  }

  bool has(const std::string& key) const override {
    StatementUse use(select_);
    return seek(key);
  }

  bool setInt(const std::string& key, int value) override {
    StatementUse use(upsert_);
    if (!check("bind", bindText(upsert_, 1, key)) ||
        !check("bind", sqlite3_bind_int(upsert_, 2, kIntKind)) ||
        !check("bind", sqlite3_bind_int(upsert_, 3, value))) {
      return false;
    }
    return stepWrite(upsert_, "setInt");
  }

  bool setText(const std::string& key, const std::string& value) override {
    StatementUse use(upsert_);
    if (!check("bind", bindText(upsert_, 1, key)) ||
        !check("bind", sqlite3_bind_int(upsert_, 2, kTextKind)) ||
        !check("bind", bindText(upsert_, 4, value))) {
      return false;
    }
    return stepWrite(upsert_, "setText");
  }

  bool remove(const std::string& key) override {
    StatementUse use(remove_);
    if (!check("bind", bindText(remove_, 1, key))) return false;
    return stepWrite(remove_, "remove");
  }

  bool clear() override {
    StatementUse use(clear_);
    return stepWrite(clear_, "clear");
  }

  bool apply(const std::vector<SettingsWrite>& writes) override {
    if (!check("begin", sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr))) {
      return false;
    }
    for (const SettingsWrite& w : writes) {
      bool ok = std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) return setInt(w.key, v);
            else if constexpr (std::is_same_v<V, std::string>) return setText(w.key, v);
            else return remove(w.key);
          },
          w.value);
      if (!ok) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    }
    if (check("commit", sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr))) return true;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

 private:
  SqliteSettings() = default;

  // Opens the file, checks it is a sound database, prepares the statements. Returns what
  // went wrong, or "" on success.
  std::string setUp(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code folderError;
    if (!parent.empty() && !std::filesystem::exists(parent, folderError)) {
      std::filesystem::create_directories(parent, folderError);
      if (folderError) return "cannot create folder: " + folderError.message();
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      return lastError();
    }
    // Another connection to the same file (a second instance, a test) may hold the lock.
    if (sqlite3_busy_timeout(db_, 2000) != SQLITE_OK) return lastError();
    // The first pragma reads the header: a file that is no database fails here.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL")) {
      return lastError();
    }
    if (std::string damage = quickCheck(); !damage.empty()) return damage;
    if (!exec(kCreateTable)) return lastError();
    if (!prepare(kSelect, &select_) || !prepare(kUpsert, &upsert_) || !prepare(kRemove, &remove_) ||
        !prepare(kClear, &clear_)) {
      return lastError();
    }
    return {};
  }

  // A damaged page would otherwise only show up later as failing reads and writes; finding
  // it now lets the caller fall back. The store is small, so the check is cheap.
  std::string quickCheck() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK) {
      return lastError();
    }
    std::string result;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      result = text ? text : "";
      if (result == "ok") result.clear();
    } else {
      result = lastError();
    }
    sqlite3_finalize(statement);
    return result.empty() ? result : "damaged database: " + result;
  }

  bool exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  bool prepare(const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
           SQLITE_OK;
  }

  std::string lastError() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

  // Binds `key` to the select statement and steps it: true when the key has a row, whose
  // columns the caller may then read.
  bool seek(const std::string& key) const {
    if (!check("bind", bindText(select_, 1, key))) return false;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return true;
    check("read", rc == SQLITE_DONE ? SQLITE_OK : rc);
    return false;
  }

  // Each write is a single statement, so SQLite's autocommit makes it one transaction, and
  // with synchronous=FULL it is on disk when the step returns.
  bool stepWrite(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    return check(what, rc == SQLITE_DONE ? SQLITE_OK : rc);
  }

  // The interface has no error results: a failing call reads as missing or changes nothing,
  // and says why on stderr.
  bool check(const char* what, int rc) const {
    if (rc == SQLITE_OK) return true;
    std::fprintf(stderr, "settings: %s failed: %s (%s)\n", what, sqlite3_errstr(rc),
                 sqlite3_errmsg(db_));
    return false;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
};

// A map cannot fail to open, which is what the fallback store needs.
class MemorySettings final : public Settings {
 public:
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
  bool setInt(const std::string& key, int value) override {
    values_[key] = value;
    return true;
  }
  bool setText(const std::string& key, const std::string& value) override {
    values_[key] = value;
    return true;
  }
  bool remove(const std::string& key) override {
    values_.erase(key);
    return true;
  }
  bool clear() override {
    values_.clear();
    return true;
  }
  bool apply(const std::vector<SettingsWrite>& writes) override {
    for (const SettingsWrite& w : writes) {
      if (const int* i = std::get_if<int>(&w.value)) values_[w.key] = *i;
      else if (const auto* t = std::get_if<std::string>(&w.value)) values_[w.key] = *t;
      else values_.erase(w.key);
    }
    return true;
  }

 private:
  std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace

std::unique_ptr<Settings> openSqliteSettings(const std::string& path, std::string* error) {
  return SqliteSettings::open(path, error);
}

std::unique_ptr<Settings> openMemorySettings() { return std::make_unique<MemorySettings>(); }

}  // namespace tess
