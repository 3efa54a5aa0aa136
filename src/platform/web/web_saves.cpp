/*
 * Moves a folder between memory and IndexedDB through asynchronous scripts, which report back by
 * calling the exported C functions. Loading comes first; after that persist starts a copy, or
 * marks the folder dirty while one runs, and the end of that copy starts the next. A refusal
 * clears g_kept, after which persist does nothing.
 */
#include "platform/web/web_saves.h"

#include <emscripten.h>

#include <cstdio>
#include <utility>

namespace tess::web {
namespace {

std::function<void(bool)> g_loaded;
bool g_kept = true;
bool g_copying = false;
bool g_dirty = false;

EM_JS(void, jsMountAndLoad, (const char* path), {
  var dir = UTF8ToString(path);
  try {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
  } catch (e) {
    Module._tessFolderLoaded(0);
    return;
  }
  try {
    // true reads from IndexedDB into memory; the false in jsCopyOut writes the other way.
    FS.syncfs(
        true, function(err) { Module._tessFolderLoaded(err ? 0 : 1); });
  } catch (e) {
    Module._tessFolderLoaded(0);
  }
});

EM_JS(void, jsCopyOut, (), {
  try {
    FS.syncfs(
        false, function(err) { Module._tessFolderCopied(err ? 0 : 1); });
  } catch (e) {
    Module._tessFolderCopied(0);
  }
});

void startCopy() {
  // Both flags change before the script runs, since a copy that throws reports back inside the
  // call.
  g_copying = true;
  g_dirty = false;
  jsCopyOut();
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void tessFolderLoaded(int ok) {
  g_kept = ok != 0;
  if (!g_kept) std::fprintf(stderr, "saves: the browser keeps no data for this page\n");
  if (auto loaded = std::exchange(g_loaded, {})) loaded(g_kept);
}

// True while a write has not reached the browser's storage yet (a page script waits on it).
EMSCRIPTEN_KEEPALIVE int tessSavesPending() { return g_copying || g_dirty; }

EMSCRIPTEN_KEEPALIVE void tessFolderCopied(int ok) {
  g_copying = false;
  if (!ok && g_kept) {
    g_kept = false;
    std::fprintf(stderr, "saves: the browser refused to keep the saves\n");
  }
  // Three writes during one copy set the same flag, so they cost one further copy.
  if (g_dirty && g_kept) startCopy();
}
}

void PersistentFolder::load(const std::string& path, std::function<void(bool)> loaded) {
  // Stored first, because a failed mount calls tessFolderLoaded before jsMountAndLoad returns.
  g_loaded = std::move(loaded);
  jsMountAndLoad(path.c_str());
}

void PersistentFolder::persist() {
  if (!g_kept) return;
  if (g_copying) {
    g_dirty = true;
    return;
  }
  startCopy();
}

bool PersistentFolder::kept() { return g_kept; }

}  // namespace tess::web
