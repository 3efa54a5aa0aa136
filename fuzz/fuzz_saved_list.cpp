// The save panel's list over a store in the layout the game keeps: the first line of the
// input is "SavedScenes", each further line the stored picture text
// ("tessellon.picture.NAME") of the next listed build. Opening the panel lists every listed
// name, in order, and shows a picture only where it decodes to the size the game writes at
// most; the pictures are decoded as the desktop decodes them.
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/ui.h"
#include "fuzz_support.h"
#include "game/buildscene/game_manager.h"
#include "game/saves/build_pictures.h"
#include "game/saves/build_text.h"
#include "platform/capture.h"
#include "reused_game.h"
#include "saved_list_entries.h"

namespace {

using namespace tess;

// The desktop's decoding without its drawing (which needs a window).
class DecodingPictures final : public BuildPictures {
 public:
  std::string renderPng(const FrameView&, const MeshLibrary&, int, int) override { return {}; }
  std::shared_ptr<Picture> decodePng(const std::string& png, const PictureLimits& limits) override {
    return tess::decodePng(png, limits);
  }
  bool draws() const override { return false; }
};

RuntimeConfig freshGame() {
  RuntimeConfig config;
  config.randomSeed = 1;
  config.services.pictures = std::make_shared<DecodingPictures>();
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The list is rebuilt from the store at every opening, so one build scene serves many
  // inputs; it starts afresh now and then so that nothing else piles up.
  static fuzz::ReusedGame game(freshGame, 256);
  Runtime* rt = &game.runtime();
  if (game.startInput("MainScene")) rt->frame(1.f / 60.f);
  GameManager* gm = rt->findComponent<GameManager>();
  FUZZ_CHECK(gm);

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string list, line;
  std::getline(in, list);
  Settings& store = rt->settings();
  FUZZ_CHECK(store.clear());
  FUZZ_CHECK(store.setText("SavedScenes", list));
  const std::vector<std::string> names = saves::listedBuilds(list);
  std::map<std::string, std::string> pictures;  // as the store holds them: a name listed twice
                                                // has the later text
  for (const std::string& name : names) {
    if (!std::getline(in, line)) break;
    FUZZ_CHECK(store.setText(saves::pictureKey(name), line));
    pictures[name] = line;
  }

  gm->ShowSaveMenu();  // opens, or closes: then opens again
  if (standingListEntries(*rt).empty() && !names.empty()) gm->ShowSaveMenu();
  const std::vector<Object*> shown = standingListEntries(*rt);
  FUZZ_CHECK(shown.size() == names.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    FUZZ_CHECK(shown[i]->getInChildren<Text>()->text == names[i]);
    for (Object* c : shown[i]->children()) {
      if (c->name() != kEntryPictureFrame) continue;
      const Image* image = c->child(0)->get<Image>();
      FUZZ_CHECK(image && c->child(0)->activeSelf() == (image->picture != nullptr));
      if (!image->picture) continue;
      const Picture& p = *image->picture;
      FUZZ_CHECK(pictures.contains(names[i]));
      const auto claimed = saves::storedPictureSize(pictures[names[i]]);
      FUZZ_CHECK(claimed && claimed->width <= saves::kPictureWidth &&
                 claimed->height <= saves::kPictureHeight);
      FUZZ_CHECK(p.width > 0 && p.width <= claimed->width);
      FUZZ_CHECK(p.height > 0 && p.height <= claimed->height);
      FUZZ_CHECK(p.rgba.size() == std::size_t(p.width) * std::size_t(p.height) * 4);
    }
  }
  rt->frame(1.f / 60.f);  // the entries of this opening go at the next one
  return 0;
}
