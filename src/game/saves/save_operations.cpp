// Saving a build: the save panel and SaveScene. A save is composed in memory and stored in
// one transaction with the raised build number and the new list entry, so a save that fails
// (or a process killed while saving) lists nothing new and leaves no half-written build. The
// build's picture goes in the same transaction, so a listed build never shows another's.
#include <algorithm>
#include <array>
#include <climits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/material.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "engine/ui.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/stack_control.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_state.h"
#include "game/saves/build_pictures.h"
#include "game/saves/build_shelf.h"
#include "game/saves/build_text.h"
#include "game/saves/saved_list.h"

namespace tess {

namespace {

// The name without any "(...)" group, trimmed: "Round Brick 1x1.330 (2)" names a 1x1 piece.
std::string withoutGroups(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '(') {
      const std::size_t close = name.find(')', i + 1);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    out.push_back(name[i]);
  }
  const auto first = out.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

bool isSaved(const Object& o) {
  if (!saves::isStoredKind(o.name())) return false;
  if (o.get<StackControl>()) return true;  // a brick, whatever its name: no need to clean it
  // Scene decoration may carry the name of a 1x1 piece; such objects stay out of a save.
  // The player's own pieces of those kinds (bricks with a brick component) are saved.
  const BrickKind* named = findBrickKindByName(withoutGroups(o.name()));
  return !(named && named->oneByOne());
}

const Renderer& rendererOf(const Object* o, const char* what) {
  const Renderer* r = o ? o->get<Renderer>() : nullptr;
  if (!r) throw std::runtime_error(std::string(what) + " has no renderer");
  return *r;
}

// Framed kinds show their colour on their insert, the first child.
Color brickColor(const Object& brick) {
  const BrickKind* kind = brickKindOf(brick.name());
  if (!kind || kind->colourPart != ColourPart::Insert)
    return rendererOf(&brick, "a brick").color();
  return rendererOf(brick.child(0), "a framed brick's insert").color();
}

// The next build number: above "BuildNo" and above every listed build, so that a damaged
// or reset counter can never make a save overwrite a build that is still listed.
int nextBuildNumber(int stored, const std::string& list) {
  int highest = std::max(stored, 0);
  for (const std::string& name : saves::listedBuilds(list))
    if (auto n = saves::buildNumber(name)) highest = std::max(highest, *n);
  if (highest == INT_MAX) throw std::runtime_error("no build numbers left");
  return highest + 1;
}

}  // namespace

void BuildShelf::toggleSaveMenu() {
  if (panelOpen(gm_.PanelSaveMenu)) {
    setPanelOpen(gm_.PanelSaveMenu, false);
    return;
  }
  for (const Handle* other : {&gm_.PanelRestart, &gm_.PanelColor, &gm_.PanelPause}) {
    if (panelOpen(*other)) {
      setPanelOpen(*other, false);
      break;
    }
  }
  setPanelOpen(gm_.PanelSaveMenu, true);
  // The panel is open first, so that the list's search finds the entries of the last opening.
  gm_.ShowSavedScenes();
  if (Object* b = gm_.buttonSave.get())
    if (Button* button = b->get<Button>()) button->interactable = true;
}

void BuildShelf::closeSaveMenu() { setPanelOpen(gm_.PanelSaveMenu, false); }

void BuildShelf::save() {
  Runtime& rt = gm_.runtime();
  Settings& store = rt.settings();
  try {
    const std::string list = store.getText("SavedScenes");
    const int buildNo = nextBuildNumber(store.getInt("BuildNo"), list);
    const std::string sceneName = saves::buildName(buildNo);

    const Color sky = rendererOf(gm_.panelZemin.get(), "the sky backdrop").color();
    const Color ground = rendererOf(rt.findWithTag(tags::kGroundTile), "the ground tile").color();
    std::vector<Object*> saved = rt.all();
    // One allocation for the whole text: a record is its name and ten numbers of at most
    // 13 characters ("-1.234568E-05"), each with its separator.
    std::size_t size = 0;
    std::erase_if(saved, [&size](const Object* o) {
      if (!isSaved(*o)) return true;
      size += 1 + o->name().size() + 10 * 14;
      return false;
    });
    std::string text = saves::headerText(sky, ground);
    text.reserve(text.size() + size);
    for (Object* o : saved) {
      try {
        saves::appendRecord(text, o->name(), o->position(), o->localEuler(), brickColor(*o));
      } catch (const std::invalid_argument&) {
        // A brick the text cannot hold (a pose gone NaN) must not cost the player the save.
        rt.log().write("Save scene: left out a brick that cannot be stored: " + o->name());
      }
    }

    const std::string listed = list + "-" + sceneName;
    // No picture (headless): any older one under this name goes, it would show another build.
    std::vector<SettingsWrite> writes{{"BuildNo", buildNo},
                                      {"SavedScenes", listed},
                                      {sceneName, std::move(text)},
                                      {saves::pictureKey(sceneName), {}}};
    std::string picture = renderBuildPicture(rt);
    const bool pictured = !picture.empty();
    if (pictured) writes.back().value = std::move(picture);
    bool stored = store.apply(writes);
    if (!stored && pictured) {
      // A store too full for the picture may still take the build: the picture must not
      // cost the player the save.
      writes.back().value = std::monostate{};
      stored = store.apply(writes);
      if (stored) rt.log().write("Save scene: saved " + sceneName + " without its picture");
    }
    if (!stored) throw std::runtime_error("the store refused the save");
    if (Object* b = gm_.buttonSave.get())
      if (Button* button = b->get<Button>()) button->interactable = false;
    saves::showSavedList(gm_, listed, false);
  } catch (const std::exception&) {
    rt.log().write("Save scene error.");
  }
}

}  // namespace tess
