/*
 * Checks that a settings store keeps typed values under literal keys, and that the file store
 * commits what it is given. One set of contract tests runs against both the SQLite store and the
 * in-memory store; the store kind is a test parameter whose open function makes a new store in the
 * test's own folder. The remaining tests need a real file: they open one path twice, side by side
 * or in turn, because a second connection sees only what was committed. The bad files come from
 * the shared helper's damagedFiles().
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/settings.h"
#include "store/store_test_helpers.h"

namespace tess {
namespace {

// A failure is recorded with its error text and null is still returned. ASSERT cannot be used in a
// function that returns a value, so stopping the test is up to the caller.
std::unique_ptr<Settings> openFile(const fs::path& path) {
  std::string error;
  std::unique_ptr<Settings> store = openSqliteSettings(path.string(), &error);
  EXPECT_TRUE(store) << error;
  return store;
}

// A text of `size` bytes mixing ASCII, multi-byte UTF-8 and characters SQL treats specially.
std::string largeText(size_t size) {
  static const std::string kPattern = "Brick 1>0.06307113_-12.5 'q' \"d\" é☃😀;\n";
  std::string text;
  // Whole copies of the pattern are appended until `size` is reached, so no multi-byte character
  // is cut and the text may run over by less than one pattern. The reserve covers that overrun.
  text.reserve(size + kPattern.size());
  while (text.size() < size) text += kPattern;
  return text;
}

// --- The contract, for the file store and the in-memory store alike. ---

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<Settings>(const fs::path& folder)> open;
  // GoogleTest finds this by name when it prints a parameter; without it, failures would show the
  // raw bytes of the struct.
  friend void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }
};

class SettingsContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies use store_ without
  // checking it.
  void SetUp() override {
    store_ = GetParam().open(folder_.path());
    ASSERT_TRUE(store_);
  }
  // Declared before store_ so that it is destroyed after it: the store lets go of its file before
  // the folder goes.
  TempFolder folder_;
  std::unique_ptr<Settings> store_;
};

TEST_P(SettingsContract, MissingKeysReadZeroAndEmpty) {
  EXPECT_FALSE(store_->has("nope"));
  // Zero and empty text are also valid stored values, so has() is what tells a missing key from a
  // stored default.
  EXPECT_EQ(store_->getInt("nope"), 0);
  EXPECT_EQ(store_->getText("nope"), "");
}

TEST_P(SettingsContract, ValuesAreTyped) {
  store_->setInt("n", 42);
  store_->setText("t", "123");
  store_->setText("empty", "");
  EXPECT_EQ(store_->getInt("n"), 42);
  // Reading a key as the other kind gives that kind's default; nothing is converted.
  EXPECT_EQ(store_->getText("n"), "");
  EXPECT_EQ(store_->getText("t"), "123");
  EXPECT_EQ(store_->getInt("t"), 0) << "a text that looks like a number is still a text";
  EXPECT_TRUE(store_->has("empty"));

  // Writing a key again replaces its value and its kind.
  store_->setText("n", "now text");
  EXPECT_EQ(store_->getInt("n"), 0);
  EXPECT_EQ(store_->getText("n"), "now text");
  store_->setInt("n", INT_MIN);
  EXPECT_EQ(store_->getInt("n"), INT_MIN);
  EXPECT_EQ(store_->getText("n"), "");
  store_->setInt("n", INT_MAX);
  EXPECT_EQ(store_->getInt("n"), INT_MAX);
}

TEST_P(SettingsContract, KeysAreTakenLiterally) {
  const std::vector<std::string> keys = {"Build 1",   "it's", "\"q\"", "'); DROP TABLE settings;--",
                                         "ünïcödé ☃", "",     "?1"};
  // Values start at 1 because a lost key would read 0. All are written before any is read, so keys
  // that overwrite each other show up.
  for (size_t i = 0; i < keys.size(); ++i) store_->setInt(keys[i], static_cast<int>(i) + 1);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store_->getInt(keys[i]), static_cast<int>(i) + 1) << "key: " << keys[i];
  }
  EXPECT_FALSE(store_->has("build 1")) << "keys are case-sensitive";
}

TEST_P(SettingsContract, RemoveAndClear) {
  store_->setInt("a", 1);
  store_->setText("b", "two");
  store_->setInt("c", 3);
  store_->remove("b");
  store_->remove("never there");
  EXPECT_FALSE(store_->has("b"));
  EXPECT_EQ(store_->getText("b"), "");
  EXPECT_EQ(store_->getInt("a"), 1);
  EXPECT_EQ(store_->getInt("c"), 3);

  store_->clear();
  EXPECT_FALSE(store_->has("a"));
  EXPECT_FALSE(store_->has("c"));
  store_->setInt("a", 5);  // still usable after clearing
  EXPECT_EQ(store_->getInt("a"), 5);
}

TEST_P(SettingsContract, ABatchAppliesInOrder) {
  store_->setText("gone", "x");
  // Writing n twice leaves the later value, 2, and an entry with an empty value removes its key.
  ASSERT_TRUE(store_->apply({{"n", 1}, {"t", std::string("text")}, {"n", 2}, {"gone", {}}}));
  EXPECT_EQ(store_->getInt("n"), 2);
  EXPECT_EQ(store_->getText("t"), "text");
  EXPECT_FALSE(store_->has("gone"));
}

TEST_P(SettingsContract, LargeTextRoundTrips) {
  // 6 << 20 is 6,291,456 bytes, or 6 MiB.
  const std::string text = largeText(6 << 20);
  store_->setText("build", text);
  EXPECT_EQ(store_->getText("build"), text);
}

// Runs each contract test once per store. The last argument turns the kind's name into part of the
// test name, which allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsContract,
    ::testing::Values(StoreKind{"Sqlite",
                                [](const fs::path& folder) { return openFile(folder / "s.db"); }},
                      StoreKind{"Memory", [](const fs::path&) { return openMemorySettings(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The file store. ---

TEST(SqliteSettings, ABatchIsCommittedWhenTheCallReturns) {
  TempFolder folder;
  auto store = openFile(folder.path() / "s.db");
  // Opened before the write, so it cannot have picked the values up while opening; it sees them
  // only once apply() has committed.
  auto other = openFile(folder.path() / "s.db");
  ASSERT_TRUE(store->apply({{"BuildNo", 2}, {"Build 2", std::string("text")}}));
  EXPECT_EQ(other->getInt("BuildNo"), 2);
  EXPECT_EQ(other->getText("Build 2"), "text");
}

TEST(SqliteSettings, WritesSurviveReopening) {
  TempFolder folder;
  // Neither parent folder exists yet, so opening must create both. Each block below closes its
  // store, so the next one reads from the file.
  const fs::path path = folder.path() / "nested" / "deeper" / "settings.db";
  const std::string text = largeText(3 << 20);
  {
    auto store = openFile(path);
    ASSERT_TRUE(store);
    store->setInt("BuildNo", 7);
    store->setText("Build 7", text);
    store->setText("gone", "x");
    store->remove("gone");
  }
  {
    auto store = openFile(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("BuildNo"), 7);
    EXPECT_EQ(store->getText("Build 7"), text);
    EXPECT_FALSE(store->has("gone"));
    store->clear();
  }
  auto store = openFile(path);
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->has("BuildNo"));
}

TEST(SqliteSettings, EachWriteIsCommittedWhenTheCallReturns) {
  TempFolder folder;
  const fs::path path = folder.path() / "settings.db";
  auto writer = openFile(path);
  auto reader = openFile(path);
  ASSERT_TRUE(writer && reader);
  writer->setInt("Rated", 1);
  EXPECT_EQ(reader->getInt("Rated"), 1);
  writer->setText("sceneName", "Build 2");
  EXPECT_EQ(reader->getText("sceneName"), "Build 2");
  writer->remove("Rated");
  EXPECT_FALSE(reader->has("Rated"));
}

class SqliteSettingsBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SqliteSettingsBadFile, OpensAsNullWithAnError) {
  TempFolder folder;
  const fs::path path = folder.path() / "settings.db";
  GetParam().make(path);
  std::string error;
  EXPECT_EQ(openSqliteSettings(path.string(), &error), nullptr);
  EXPECT_FALSE(error.empty());
  // This second call also shows that a refused open does not repair or replace the file.
  EXPECT_EQ(openSqliteSettings(path.string()), nullptr) << "the error text is optional";
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteSettingsBadFile, ::testing::ValuesIn(damagedFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tess
