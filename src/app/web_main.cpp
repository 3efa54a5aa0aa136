// The game in a browser page: the saves' folder comes in from the browser's storage before
// the first scene, then the windowed game runs in the page's own frame loop (never
// blocking), with the browser's services. The page's script reaches the automation
// commands through tessCommand (the page's `tessellon.command`).
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/windowed.h"
#include "engine/automation.h"
#include "engine/detail/json.h"
#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/services.h"
#include "platform/service_overlay.h"
#include "platform/web/web_saves.h"
#include "platform/web/web_services.h"
#include "platform/window.h"

extern "C" void tessKeepSdlAudioHelpers();  // sdl_audio_support.js

namespace tess {
namespace {

constexpr const char* kSavesFolder = "/saves";        // kept in IndexedDB
constexpr const char* kHandoutFolder = "/downloads";  // offered as downloads

struct Page {
  AppOptions options;
  std::shared_ptr<WindowedLoop> game;
  std::unique_ptr<web::DownloadShelf> shelf;
  const ServiceOverlay* overlay = nullptr;  // the services' sheets and notes
  const Window* window = nullptr;
  double lastFrame = 0;
  std::string answer;
};

Page& page() {
  static Page p;
  return p;
}

void frameOfPage() {
  Page& p = page();
  const double now = emscripten_get_now() / 1000;
  const double dt = p.lastFrame > 0 ? now - p.lastFrame : 1.0 / 60;
  p.lastFrame = now;
  if (!p.game->step(dt)) {
    emscripten_cancel_main_loop();
    EM_ASM(document.body.classList.add("ended"));
  }
  p.shelf->offerNewFiles();
}

int runInPage(std::shared_ptr<WindowedLoop> game) {
  Settings& store = game->runtime().settings();
  if (!web::PersistentFolder::kept()) store.setNotice(kCannotSaveNotice);
  store.setAfterWrite([&store] {
    web::PersistentFolder::persist();
    if (!web::PersistentFolder::kept() && store.notice().empty())
      store.setNotice(kCannotSaveNotice);
  });
  page().game = std::move(game);
  page().shelf = std::make_unique<web::DownloadShelf>(kHandoutFolder);
  emscripten_set_main_loop(frameOfPage, 0, 0);
  EM_ASM(document.body.classList.add("running"));
  return 0;
}

void start() {
  WindowedPlatform platform{.gles = true,
                            .services =
                                [](ServiceOverlay& overlay, Window& window, const std::string&) {
                                  page().overlay = &overlay;
                                  page().window = &window;
                                  return web::makeWebServices(overlay, window, kHandoutFolder);
                                },
                            .loop = runInPage};
  if (int status = runWindowed(page().options, platform); status != 0) {
    std::cerr << "tessellon: the game could not start (" << status << ")\n";
  }
}

}  // namespace
}  // namespace tess

extern "C" {
// One automation line, answered as headless answers it ("" before the game has started).
EMSCRIPTEN_KEEPALIVE const char* tessCommand(const char* line) {
  tess::Page& p = tess::page();
  p.answer = p.game ? p.game->automation().execute(line) : std::string();
  return p.answer.c_str();
}

// Where a UI element stands on the canvas, in drawable pixels, as {"x","y","w","h"}, or ""
// (no such active element): what a page script needs to touch it as a finger would.
EMSCRIPTEN_KEEPALIVE const char* tessScreenRect(const char* name) {
  tess::Page& p = tess::page();
  p.answer.clear();
  const tess::Object* o = p.game ? p.game->runtime().find(name) : nullptr;
  if (!o || !p.game->runtime().uiShown(*o)) return p.answer.c_str();
  const tess::Rect r = p.game->runtime().screenRect(*o);
  char text[128];
  std::snprintf(text, sizeof text, "{\"x\":%g,\"y\":%g,\"w\":%g,\"h\":%g}", r.x, r.y, r.w, r.h);
  p.answer = text;
  return p.answer.c_str();
}

// What the services' overlay shows: the top sheet (title, lines, its actions with their
// rectangles in drawable pixels, as a finger would touch them) and the notes shown now, as
// {"title":...|null,"lines":[...],"actions":[{"label","x","y","w","h"}],"notes":[...]}.
EMSCRIPTEN_KEEPALIVE const char* tessOverlay() {
  tess::Page& p = tess::page();
  p.answer.clear();
  if (!p.overlay || !p.window) return p.answer.c_str();
  const tess::ServiceOverlay::Sheet* sheet = p.overlay->top();
  tess::JsonWriter json;
  json.beginObject().key("title");
  sheet ? json.value(sheet->title) : json.null();
  json.key("lines").beginArray();
  if (sheet)
    for (const std::string& line : sheet->lines) json.value(line);
  json.endArray().key("actions").beginArray();
  if (sheet) {
    const auto rects =
        p.overlay->actionRects(p.window->drawableWidth(), p.window->drawableHeight());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      json.beginObject().key("label").value(sheet->actions[i].label);
      json.key("x").value(rects[i].x).key("y").value(rects[i].y);
      json.key("w").value(rects[i].w).key("h").value(rects[i].h).endObject();
    }
  }
  json.endArray().key("notes").beginArray();
  for (const std::string& note : p.overlay->notesShown(tess::wallClockSeconds())) json.value(note);
  json.endArray().endObject();
  p.answer = json.str();
  return p.answer.c_str();
}

// Holds the page's frame loop (a script then runs frames itself, at a fixed frame time)
// or lets it go again.
EMSCRIPTEN_KEEPALIVE void tessHoldFrames(int hold) {
  if (hold) {
    emscripten_pause_main_loop();
  } else {
    tess::page().lastFrame = 0;
    emscripten_resume_main_loop();
  }
}
}

int main(int argc, char** argv) {
  tessKeepSdlAudioHelpers();
  std::string error;
  auto options = tess::parseOptions(argc, argv, &error);
  if (!options) {
    std::cerr << "tessellon: " << error << "\n";
    return 2;
  }
  tess::Page& p = tess::page();
  p.options = *options;
  p.options.dataDir = tess::kSavesFolder;
  p.options.width = EM_ASM_INT(return window.innerWidth);
  p.options.height = EM_ASM_INT(return window.innerHeight);
  std::filesystem::create_directories(tess::kHandoutFolder);
  tess::web::PersistentFolder::load(tess::kSavesFolder, [](bool) { tess::start(); });
  return 0;
}
