// The app's data folder kept in the browser's IndexedDB (emscripten's IDBFS): loaded once
// before the game starts, copied back after every write that landed. Each copy is one
// IndexedDB transaction, so the stored folder is always a whole earlier or later state,
// never a torn one; a write during a copy is copied by the next one.
#pragma once

#include <functional>
#include <string>

namespace tess::web {

class PersistentFolder {
 public:
  // Mounts `path` and loads what the browser kept there; `loaded(true)` once it is in,
  // `loaded(false)` when the browser refuses storage (private mode, no IndexedDB): the
  // folder then works for this visit only.
  static void load(const std::string& path, std::function<void(bool stored)> loaded);
  // Copies the folder out; coalesces writes that come while a copy is under way.
  static void persist();
  // False once the browser refused to keep the folder (at load or at a later copy).
  static bool kept();
};

}  // namespace tess::web
