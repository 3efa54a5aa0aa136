// The app's store whatever is found at its path: damaged files set aside and replaced by a
// fresh durable store, unwritable ones read, refused writes reported, a full disk losing
// nothing that was acknowledged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "store/store_test_helpers.h"

namespace tess {
namespace {

struct Opened {
  std::unique_ptr<Settings> store;
  std::vector<std::string> log;
};

Opened openRecovering(const fs::path& path, SqliteOptions options = {}) {
  Opened o;
  o.store = openRecoveringSettings(
      path.string(), [&o](const std::string& line) { o.log.push_back(line); }, options);
  return o;
}

// The file (or folder) the one log line says the damaged store went to.
fs::path asidePath(const std::vector<std::string>& log) {
  if (log.size() != 1) return {};
  const std::string marker = "moved to ";
  auto at = log[0].find(marker);
  if (at == std::string::npos) return {};
  auto end = log[0].find(';', at);
  return log[0].substr(at + marker.size(), end - at - marker.size());
}

class DamagedStore : public ::testing::TestWithParam<BadFile> {};

TEST_P(DamagedStore, IsKeptAsideAndAFreshDurableStoreTakesItsPlace) {
  TempFolder folder;
  const fs::path path = folder.path() / "settings.db";
  GetParam().make(path);
  // What is not a file is never opened (a FIFO would never answer): its kind is compared.
  const fs::file_type type = fs::symlink_status(path).type();
  const std::string before = type == fs::file_type::regular ? readBytes(path) : "";

  {
    Opened o = openRecovering(path);
    ASSERT_TRUE(o.store);
    EXPECT_EQ(o.store->notice(), "") << "a fresh file store saves progress";
    const fs::path aside = asidePath(o.log);
    ASSERT_FALSE(aside.empty()) << (o.log.empty() ? "no log line" : o.log[0]);
    EXPECT_EQ(aside.parent_path(), folder.path());
    EXPECT_EQ(fs::symlink_status(aside).type(), type);
    if (type == fs::file_type::regular) {
      EXPECT_EQ(readBytes(aside), before) << "the damaged file is kept as it was";
    }
    ASSERT_TRUE(o.store->setInt("BuildNo", 3));
    ASSERT_TRUE(o.store->setText("Build 3", "bricks"));
  }
  // The next start finds the fresh file sound: nothing more is set aside.
  Opened again = openRecovering(path);
  ASSERT_TRUE(again.store);
  EXPECT_TRUE(again.log.empty()) << again.log[0];
  EXPECT_EQ(again.store->getInt("BuildNo"), 3);
  EXPECT_EQ(again.store->getText("Build 3"), "bricks");
  int asides = 0;
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();  // its journal files go with it
    asides += name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
              !name.ends_with("-shm");
  }
  EXPECT_EQ(asides, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(damagedFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// A store that can only be read: its values are there, every write is refused (and leaves
// the value as it was), and the notice says progress cannot be saved.
void expectReadOnly(const Opened& o, const std::string& kept) {
  ASSERT_TRUE(o.store);
  EXPECT_NE(o.store->notice(), "");
  ASSERT_EQ(o.log.size(), 1u);
  EXPECT_NE(o.log[0].find("progress cannot be saved"), std::string::npos) << o.log[0];
  EXPECT_EQ(o.store->getText("Build 1"), kept);
  EXPECT_EQ(o.store->getInt("BuildNo"), kept.empty() ? 0 : 1);
  EXPECT_FALSE(o.store->setText("Build 1", "changed"));
  EXPECT_FALSE(o.store->setInt("BuildNo", 2));
  EXPECT_FALSE(o.store->remove("Build 1"));
  EXPECT_FALSE(o.store->clear());
  EXPECT_FALSE(o.store->apply({{"BuildNo", 5}}));
  EXPECT_EQ(o.store->getText("Build 1"), kept);
}

TEST(UnwritableStore, OpensReadOnlyWithItsValues) {
  struct Case {
    const char* name;
    bool lockFolder;  // else the file itself
  };
  for (Case c : {Case{"file", false}, Case{"folder", true}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path path = folder.path() / "settings.db";
    {
      auto store = openSqliteSettings(path.string());
      ASSERT_TRUE(store->apply({{"BuildNo", 1}, {"Build 1", std::string("kept")}}));
    }
    Unwritable lock(c.lockFolder ? folder.path() : path);
    if (!lock.ok()) GTEST_SKIP() << "cannot make a file unwritable here";
    expectReadOnly(openRecovering(path), "kept");
    EXPECT_EQ(openSqliteSettings(path.string()), nullptr) << "no writable store was made";
  }
}

TEST(UnwritableStore, WithNoFileAndAFolderThatRefusesOneNothingIsAcknowledged) {
  TempFolder folder;
  Unwritable lock(folder.path());
  if (!lock.ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
  expectReadOnly(openRecovering(folder.path() / "settings.db"), "");
}

TEST(UnwritableStore, ADamagedFileThatCannotBeMovedStaysWhereItIs) {
  TempFolder folder;
  const fs::path path = folder.path() / "settings.db";
  writeBytes(path, 0, 10000, '\xA5');
  Unwritable lock(folder.path());
  if (!lock.ok()) GTEST_SKIP() << "cannot make a folder unwritable here";
  expectReadOnly(openRecovering(path), "");
  EXPECT_EQ(readBytes(path), std::string(10000, '\xA5'));
}

// A store that fills up: every write it acknowledged is there after reopening, every one
// it refused is not, and a batch that does not fit leaves nothing.
TEST(FullStore, LosesNothingItAcknowledged) {
  TempFolder folder;
  const fs::path path = folder.path() / "settings.db";
  std::vector<bool> acknowledged;
  {
    Opened o = openRecovering(path, {.maxPages = 40});
    ASSERT_TRUE(o.store);
    for (int i = 0; i < 60; ++i) {
      acknowledged.push_back(
          o.store->setText("Build " + std::to_string(i), std::string(8000, char('a' + i % 26))));
    }
    EXPECT_FALSE(o.store->apply({{"BuildNo", 99}, {"Huge", std::string(1 << 20, 'h')}}));
    EXPECT_FALSE(o.store->has("BuildNo")) << "a batch lands whole or not at all";
    ASSERT_TRUE(o.store->setInt("small", 1)) << "small writes still fit";
  }
  const int kept = int(std::count(acknowledged.begin(), acknowledged.end(), true));
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 60) << "the cap must have refused some writes";
  auto store = openSqliteSettings(path.string());
  ASSERT_TRUE(store);
  for (int i = 0; i < 60; ++i) {
    const std::string key = "Build " + std::to_string(i);
    if (acknowledged[i])
      EXPECT_EQ(store->getText(key), std::string(8000, char('a' + i % 26))) << key;
    else
      EXPECT_FALSE(store->has(key)) << key;
  }
}

// Files written before the table became a rowid table read the same, and are moved to it.
TEST(OlderStoreFile, IsMigratedWithEveryValue) {
  TempFolder folder;
  const fs::path path = folder.path() / "settings.db";
  const auto exec = [](sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  };
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(exec(db,
                 "PRAGMA journal_mode=WAL;"
                 "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
                 "ival INTEGER, tval TEXT) WITHOUT ROWID;"
                 "INSERT INTO settings VALUES('BuildNo', 0, 4, NULL), "
                 "('Build 4', 1, NULL, 'four'), ('empty', 1, NULL, '');"),
            SQLITE_OK);
  sqlite3_close(db);

  for (int run = 0; run < 2; ++run) {
    auto store = openSqliteSettings(path.string());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("BuildNo"), 4);
    EXPECT_EQ(store->getText("Build 4"), "four");
    EXPECT_TRUE(store->has("empty"));
    EXPECT_FALSE(store->has("missing"));
  }
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE name = 'settings'", -1, &st,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).find("WITHOUT"),
            std::string::npos);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// The write-ahead log of another database: committed pages of a small store, taken while it
// was open (before closing folds them into its file).
std::string logOfAnotherStore(const fs::path& folder) {
  const fs::path other = folder / "other.db";
  { auto store = openSqliteSettings(other.string()); }
  sqlite3* db = nullptr;
  sqlite3_open(other.string().c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
               "INSERT INTO settings VALUES('k1', 1, NULL, 'v1');",
               nullptr, nullptr, nullptr);
  std::string log = readBytes(other.string() + "-wal");
  sqlite3_close(db);
  return log;
}

// A log beside a sound store that is not its own (another database's, left by a file put
// back from a copy; or no file at all) is set aside, and the store keeps every value.
TEST(ForeignLog, IsSetAsideAndTheStoreKept) {
  const std::pair<const char*, std::function<void(const fs::path&, const fs::path&)>> logs[] = {
      {"another database's log",
       [](const fs::path& folder, const fs::path& wal) {
         const std::string bytes = logOfAnotherStore(folder);
         ASSERT_FALSE(bytes.empty());
         std::ofstream(wal, std::ios::binary) << bytes;
       }},
      {"a FIFO", [](const fs::path&, const fs::path& wal) { mkfifo(wal.c_str(), 0600); }},
  };
  for (const auto& [name, make] : logs) {
    SCOPED_TRACE(name);
    TempFolder folder;
    const fs::path path = folder.path() / "settings.db", wal = path.string() + "-wal";
    makeStoreWithRows(path);
    make(folder.path(), wal);
    Opened o = openRecovering(path);
    ASSERT_TRUE(o.store);
    EXPECT_EQ(o.store->notice(), "");
    EXPECT_EQ(o.store->getText("key 499"), std::string(100, 'v'));
    EXPECT_FALSE(o.store->has("k1"));
    ASSERT_EQ(o.log.size(), 1u);
    EXPECT_NE(o.log[0].find("does not belong"), std::string::npos) << o.log[0];
    int unused = 0, damaged = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      unused += entry.path().filename().string().starts_with("settings.db-wal.unused-");
      damaged += entry.path().filename().string().find(".damaged-") != std::string::npos;
    }
    EXPECT_EQ(unused, 1);
    EXPECT_EQ(damaged, 0);
    EXPECT_TRUE(o.store->setInt("BuildNo", 9));
  }
}

}  // namespace
}  // namespace tess
