// Settings over one SQLite table.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/settings.h"

namespace tess {
namespace {

// A row keeps its value in the column of its kind; the other value column stays NULL.
enum Kind : int { kIntKind = 0, kTextKind = 1 };

// A plain rowid table: its rows live in the leaves only, so a seek never reads a multi-MiB
// text it does not return. (Earlier files kept the rows in the key's own b-tree, WITHOUT
// ROWID, where every seek that compares against a big row reads all of it; they are
// migrated when opened for writing.)
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, tval TEXT)";
constexpr const char* kMigrate =
    "CREATE TABLE settings_new(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ival INTEGER, "
    "tval TEXT);"
    "INSERT INTO settings_new SELECT key, kind, ival, tval FROM settings;"
    "DROP TABLE settings;"
    "ALTER TABLE settings_new RENAME TO settings;";
// One statement per read, each naming only the columns it needs: a step loads every
// column it selects, so `has` and `getInt` never touch a big text.
constexpr const char* kSelectKind = "SELECT kind FROM settings WHERE key = ?1";
constexpr const char* kSelectInt = "SELECT kind, ival FROM settings WHERE key = ?1";
constexpr const char* kSelectText = "SELECT kind, tval FROM settings WHERE key = ?1";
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

StoreFailure failureOf(int rc) {
  switch (rc & 0xFF) {  // the primary code
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return StoreFailure::Damaged;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_IOERR:
    case SQLITE_FULL:
      return StoreFailure::CannotWrite;
    default:
      return StoreFailure::Other;
  }
}

// "file:" URI of a path, for the immutable read-only fallback.
std::string fileUri(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  std::string uri = "file:";
  for (char c : (ec ? std::filesystem::path(path) : absolute).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

struct SetUpFailure {
  StoreFailure failure;
  std::string what;
};

class SqliteSettings final : public Settings {
 public:
  static SqliteOpening open(const std::string& path, const SqliteOptions& options) {
    std::unique_ptr<SqliteSettings> store(new SqliteSettings());
    SetUpFailure f = store->setUp(path, options);
    if (f.failure == StoreFailure::None) return {.store = std::move(store)};
    return {.store = nullptr, .failure = f.failure, .error = path + ": " + f.what};
  }

  ~SqliteSettings() override {
    for (sqlite3_stmt* statement :
         {selectKind_, selectInt_, selectText_, upsert_, remove_, clear_}) {
      sqlite3_finalize(statement);  // harmless on null
    }
    sqlite3_close(db_);  // harmless on null; all statements are finalized above
  }

  int getInt(const std::string& key) const override {
    StatementUse use(selectInt_);
    if (!seek(selectInt_, key) || sqlite3_column_int(selectInt_, 0) != kIntKind) return 0;
    return sqlite3_column_int(selectInt_, 1);
  }

  std::string getText(const std::string& key) const override {
    StatementUse use(selectText_);
    if (!seek(selectText_, key) || sqlite3_column_int(selectText_, 0) != kTextKind) return {};
    // column_text before column_bytes: the byte count is that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(selectText_, 1));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(selectText_, 1)));
  }

  bool has(const std::string& key) const override {
    StatementUse use(selectKind_);
    return seek(selectKind_, key);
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
    return inTransaction([&] { return writeAll(writes); });
  }

  bool update(const Composer& compose) override {
    return inTransaction([&] {
      std::optional<std::vector<SettingsWrite>> writes = compose(*this);
      return writes && writeAll(*writes);
    });
  }

 private:
  SqliteSettings() = default;

  // Opens the file, checks it is a sound database, prepares the statements.
  SetUpFailure setUp(const std::string& path, const SqliteOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (SetUpFailure odd = notAFile(path); odd.failure != StoreFailure::None) return odd;
    fs::path parent = fs::path(path).parent_path();
    if (!options.readOnly && !parent.empty() && !fs::exists(parent, ec)) {
      fs::create_directories(parent, ec);
      if (ec) return {StoreFailure::CannotWrite, "cannot create folder: " + ec.message()};
    }
    const int flags =
        options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
      return failure(rc);
    }
    // Until the file proves sound, closing must not fold a write-ahead log into it: a log
    // that does not belong would damage a sound file past saving.
    setCheckpointOnClose(false);
    // Another connection to the same file (a second instance, a test) may hold the lock. Its
    // transactions are short, but on a loaded machine it can be kept from finishing them for
    // seconds; a save that gives up too soon fails for nothing.
    if (sqlite3_busy_timeout(db_, 10000) != SQLITE_OK) return failure(SQLITE_ERROR);
    // SQLite opens a file the system will not let it write for reading only.
    if (!options.readOnly && sqlite3_db_readonly(db_, "main") == 1) {
      return {StoreFailure::CannotWrite, "the file is read-only"};
    }
    if (options.readOnly) {
      // A WAL file needs its side files, which a read-only folder cannot hold: read it as
      // it stands on disk instead.
      if (int rc = quickCheckCode(); failureOf(rc) == StoreFailure::CannotWrite) {
        sqlite3_close(db_);
        db_ = nullptr;
        rc = sqlite3_open_v2(fileUri(path).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                             nullptr);
        if (rc != SQLITE_OK) return failure(rc);
      }
    } else {
      // The first pragma reads the header: a file that is no database fails here.
      if (int rc = exec("PRAGMA journal_mode=WAL"); rc != SQLITE_OK) return failure(rc);
      if (int rc = exec("PRAGMA synchronous=FULL"); rc != SQLITE_OK) return failure(rc);
      if (options.maxPages > 0) {
        std::string limit = "PRAGMA max_page_count=" + std::to_string(options.maxPages);
        if (int rc = exec(limit.c_str()); rc != SQLITE_OK) return failure(rc);
      }
    }
    if (SetUpFailure damage = quickCheck(); damage.failure != StoreFailure::None) return damage;
    if (!options.readOnly) {
      if (int rc = migrateOrCreate(); rc != SQLITE_OK) return failure(rc);
    }
    for (auto [sql, statement] : {std::pair{kSelectKind, &selectKind_},
                                  {kSelectInt, &selectInt_},
                                  {kSelectText, &selectText_},
                                  {kUpsert, &upsert_},
                                  {kRemove, &remove_},
                                  {kClear, &clear_}}) {
      if (int rc = prepare(sql, statement); rc != SQLITE_OK) return failure(rc);
    }
    setCheckpointOnClose(true);
    return {StoreFailure::None, {}};
  }

  // The file and its journal files are regular files or missing: anything else (a folder, a
  // FIFO, a device) is looked at, never opened, as opening a FIFO waits for a writer forever.
  static SetUpFailure notAFile(const std::string& path) {
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
      struct stat st {};
      if (::stat((path + side).c_str(), &st) != 0 || S_ISREG(st.st_mode)) continue;
      std::string what = S_ISDIR(st.st_mode)    ? "a folder"
                         : S_ISFIFO(st.st_mode) ? "a FIFO"
                                                : "not a file";
      if (*side) what += std::string(" (") + side + ")";
      return {StoreFailure::Damaged, what + " is in the way"};
    }
    return {StoreFailure::None, {}};
  }

  // Makes the table, or moves an older file's rows into the current table in one
  // transaction.
  int migrateOrCreate() {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_schema WHERE name = 'settings'", -1,
                                &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool old = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      old = sql && std::string_view(sql).find("WITHOUT ROWID") != std::string_view::npos;
    }
    sqlite3_finalize(statement);
    if (!old) return exec(kCreateTable);
    if ((rc = exec("BEGIN IMMEDIATE")) != SQLITE_OK) return rc;
    if ((rc = exec(kMigrate)) == SQLITE_OK && (rc = exec("COMMIT")) == SQLITE_OK) return rc;
    exec("ROLLBACK");
    return rc;
  }

  SetUpFailure failure(int rc) const {
    std::string what = sqlite3_errstr(rc);
    if (db_ && what != sqlite3_errmsg(db_)) what += std::string(" (") + sqlite3_errmsg(db_) + ")";
    return {failureOf(rc), what};
  }

  // The result code of a one-row check; SQLITE_CORRUPT when it found damage.
  int quickCheckCode() {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      checkResult_ = text ? text : "";
      rc = checkResult_ == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(statement);
    return rc;
  }

  // A damaged page would otherwise only show up later as failing reads and writes; finding
  // it now lets the caller set the file aside. The store is small, so the check is cheap.
  SetUpFailure quickCheck() {
    int rc = quickCheckCode();
    if (rc == SQLITE_OK) return {StoreFailure::None, {}};
    if (rc == SQLITE_CORRUPT && !checkResult_.empty()) {
      return {StoreFailure::Damaged, "damaged database: " + checkResult_};
    }
    return failure(rc);
  }

  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  void setCheckpointOnClose(bool on) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
  }

  // BEGIN IMMEDIATE takes the write lock before the first read, so no other connection can
  // write between what `body` reads and what it writes; `body` false or throwing rolls back.
  bool inTransaction(const std::function<bool()>& body) {
    if (!check("begin", exec("BEGIN IMMEDIATE"))) return false;
    bool done = false;
    try {
      done = body();
    } catch (...) {
      exec("ROLLBACK");
      throw;
    }
    if (done && check("commit", exec("COMMIT"))) {
      wrote();
      return true;
    }
    exec("ROLLBACK");
    return false;
  }

  // Inside a transaction: each write, in order, until one fails.
  bool writeAll(const std::vector<SettingsWrite>& writes) {
    for (const SettingsWrite& w : writes) {
      bool ok = std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>)
              return setInt(w.key, v);
            else if constexpr (std::is_same_v<V, std::string>)
              return setText(w.key, v);
            else
              return remove(w.key);
          },
          w.value);
      if (!ok) return false;
    }
    return true;
  }

  int prepare(const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
  }

  // Binds `key` to a select statement and steps it: true when the key has a row, whose
  // columns the caller may then read.
  bool seek(sqlite3_stmt* select, const std::string& key) const {
    if (!check("bind", bindText(select, 1, key))) return false;
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) return true;
    check("read", rc == SQLITE_DONE ? SQLITE_OK : rc);
    return false;
  }

  // Each write is a single statement, so SQLite's autocommit makes it one transaction, and
  // with synchronous=FULL it is on disk when the step returns.
  bool stepWrite(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    if (!check(what, rc == SQLITE_DONE ? SQLITE_OK : rc)) return false;
    if (sqlite3_get_autocommit(db_)) wrote();  // inside apply() its COMMIT reports
    return true;
  }

  // A failing call returns false (writes) or reads as missing, and says why on stderr.
  bool check(const char* what, int rc) const {
    if (rc == SQLITE_OK) return true;
    std::string why = sqlite3_errstr(rc);
    if (db_ && why != sqlite3_errmsg(db_)) why += std::string(" (") + sqlite3_errmsg(db_) + ")";
    std::fprintf(stderr, "settings: %s failed: %s\n", what, why.c_str());
    return false;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* selectKind_ = nullptr;
  sqlite3_stmt* selectInt_ = nullptr;
  sqlite3_stmt* selectText_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  std::string checkResult_;
};

}  // namespace

SqliteOpening openSqliteStore(const std::string& path, const SqliteOptions& options) {
  return SqliteSettings::open(path, options);
}

std::unique_ptr<Settings> openSqliteSettings(const std::string& path, std::string* error) {
  SqliteOpening opening = openSqliteStore(path);
  if (!opening.store && error) *error = opening.error;
  return std::move(opening.store);
}

}  // namespace tess
