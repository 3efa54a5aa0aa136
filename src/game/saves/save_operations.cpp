// Saving a build: the save panel and SaveScene. A save is composed in memory and stored in
// one transaction with the raised build number and the new list entry, so a save that fails
// (or a process killed while saving) lists nothing new and leaves no half-written build. The
// build's picture goes in the same transaction, so a listed build never shows another's.
#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/material.h"
#include "engine/physics.h"
#include "engine/physics_world.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "engine/ui.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/stack_control.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_rules.h"
#include "game/buildscene/panel_state.h"
#include "game/saves/build_pictures.h"
#include "game/saves/build_shelf.h"
#include "game/saves/build_text.h"
#include "game/saves/saved_list.h"
#include "game/shell/player_note.h"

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
  if (!kind || kind->colourPart != ColourPart::Insert) return rendererOf(&brick, "a brick").color();
  return rendererOf(brick.child(0), "a framed brick's insert").color();
}

// Where a brick still coming down (the selected one, a body physics moves) comes to rest:
// straight below, on the nearest top under its footprint. A save taken a moment after a
// Stack would otherwise keep it in the air, and a reopened build, frozen, would hover.
Vec3 restingPosition(Runtime& rt, const Object& brick) {
  const Body* body = brick.get<Body>();
  if (!body || body->kinematic() || body->id() == kNoBody) return brick.position();
  const Aabb box = body->bounds();
  if (!box.valid()) return brick.position();
  constexpr float kInset = 0.05f, kReach = 50;
  const Vec3 size = box.size();
  // From a little inside its bottom: a ray that starts on the top it rests on misses it.
  const float lift = std::min(0.1f, size.y / 2);
  const float insetX = std::min(kInset, size.x / 4), insetZ = std::min(kInset, size.z / 4);
  const BodyId self = body->id();
  float drop = kReach;
  bool landed = false;
  for (float fx : {0.f, 0.5f, 1.f}) {
    for (float fz : {0.f, 0.5f, 1.f}) {
      const Vec3 from{box.min.x + insetX + fx * (size.x - 2 * insetX), box.min.y + lift,
                      box.min.z + insetZ + fz * (size.z - 2 * insetZ)};
      const auto hit = rt.physics().rayCast(from, from - Vec3(0, kReach, 0),
                                            [self](BodyId b) { return b != self; });
      if (!hit) continue;
      landed = true;
      drop = std::min(drop, from.y - lift - hit->point.y);
    }
  }
  if (!landed || drop <= 0) return brick.position();
  return brick.position() - Vec3(0, drop, 0);
}

}  // namespace

void BuildShelf::toggleSaveMenu() {
  if (panelOpen(gm_.PanelSaveMenu)) {
    setPanelOpen(gm_.PanelSaveMenu, false);
    return;
  }
  panels::closeFor(gm_, panels::When::SaveMenuOpens);
  setPanelOpen(gm_.PanelSaveMenu, true);
  // The panel is open first, so that the list's search finds the entries of the last opening.
  gm_.ShowSavedScenes();
  if (Object* b = gm_.buttonSave.get())
    if (Button* button = b->get<Button>()) button->interactable = true;
}

void BuildShelf::closeSaveMenu() { setPanelOpen(gm_.PanelSaveMenu, false); }

void BuildShelf::save() {
  Runtime& rt = gm_.runtime();
  try {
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
        saves::appendRecord(text, o->name(), restingPosition(rt, *o), o->localEuler(),
                            brickColor(*o));
      } catch (const std::invalid_argument&) {
        // A brick the text cannot hold (a pose gone NaN) must not cost the player the save.
        rt.log().write("Save scene: left out a brick that cannot be stored: " + o->name());
      }
    }
    std::string picture = renderBuildPicture(rt);

    // The name, the list and the counter are read and written in one transaction: another
    // game saving into the same store meanwhile makes this save take the next free name.
    std::string listed, sceneName;
    auto store = [&](bool withPicture) {
      return rt.settings().update([&](const Settings& now) {
        const std::string list = now.getText("SavedScenes");
        const std::optional<int> next = saves::nextBuildNumber(now.getInt("BuildNo"), list);
        if (!next) throw std::runtime_error("no build numbers left");
        const int buildNo = *next;
        sceneName = saves::buildName(buildNo);
        listed = list + "-" + sceneName;
        // No picture (headless): any older one under this name goes, it would show another
        // build.
        std::vector<SettingsWrite> writes{{"BuildNo", buildNo},
                                          {"SavedScenes", listed},
                                          {sceneName, text},
                                          {saves::pictureKey(sceneName), {}}};
        if (withPicture) writes.back().value = picture;
        return std::optional(std::move(writes));
      });
    };
    const bool pictured = !picture.empty();
    bool stored = store(pictured);
    if (!stored && pictured) {
      // A store too full for the picture may still take the build: the picture must not
      // cost the player the save.
      stored = store(false);
      if (stored) rt.log().write("Save scene: saved " + sceneName + " without its picture");
    }
    if (!stored) throw std::runtime_error("the store refused the save");
    if (Object* b = gm_.buttonSave.get())
      if (Button* button = b->get<Button>()) button->interactable = false;
    saves::showSavedList(gm_, listed, false);
    tellPlayer(rt, "Saved as " + sceneName);
  } catch (const std::exception&) {
    rt.log().write("Save scene error.");
  }
}

}  // namespace tess
