// Temporary folders and files in states a store must survive, for store and app tests.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "temp_folder.h"

namespace tess {

namespace fs = std::filesystem;

inline void writeBytes(const fs::path& path, std::streamoff offset, size_t count, char byte) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) file.open(path, std::ios::out | std::ios::binary);
  file.seekp(offset);
  file << std::string(count, byte);
}

inline std::string readBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream out;
  out << file.rdbuf();
  return out.str();
}

// Makes a file or folder refuse writes while it lives. Root ignores permission bits, so
// as root the file is made immutable (chattr +i); ok() is false where that is not possible.
class Unwritable {
 public:
  explicit Unwritable(fs::path path) : path_(std::move(path)), root_(geteuid() == 0) {
    if (root_) {
      ok_ = std::system(("chattr +i '" + path_.string() + "' 2>/dev/null").c_str()) == 0;
    } else {
      std::error_code ec;
      fs::permissions(path_,
                      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove, ec);
      ok_ = !ec;
    }
  }
  ~Unwritable() {
    if (!ok_) return;
    if (root_) {
      [[maybe_unused]] int rc = std::system(("chattr -i '" + path_.string() + "'").c_str());
    } else {
      std::error_code ec;
      fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, ec);
    }
  }
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;
  bool ok() const { return ok_; }

 private:
  fs::path path_;
  bool root_;
  bool ok_ = false;
};

// A sound file store with some rows, big enough to span several pages.
inline void makeStoreWithRows(const fs::path& path) {
  auto store = openSqliteSettings(path.string());
  if (!store) throw std::runtime_error("cannot make " + path.string());
  for (int i = 0; i < 500; ++i) store->setText("key " + std::to_string(i), std::string(100, 'v'));
}

// Files at a store's path that no store can open as they are.
struct BadFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }
};

inline std::vector<BadFile> damagedFiles() {
  return {
      {"Garbage", [](const fs::path& p) { writeBytes(p, 0, 10000, '\xA5'); }},
      {"ShortGarbage", [](const fs::path& p) { writeBytes(p, 0, 7, 'z'); }},
      {"Folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"DamagedPage",
       [](const fs::path& p) {
         makeStoreWithRows(p);
         writeBytes(p, 4096, 8192, '\xA5');  // past the header page
       }},
      {"TruncatedToHalf",
       [](const fs::path& p) {
         makeStoreWithRows(p);
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"HeaderOnly",
       [](const fs::path& p) {
         makeStoreWithRows(p);
         fs::resize_file(p, 60);
       }},
      // Opening a FIFO for reading waits for a writer that never comes.
      {"Fifo", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }},
  };
}

}  // namespace tess
