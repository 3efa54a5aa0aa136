// The build scene's words to the player: the first-start hint that points at the catalogue,
// the arrows and Stack, and the note line that says what an action did. The hint keeps taps
// off the bricks as every panel does, and so does the note.
#include "content/scenes/main_scene_parts.h"
#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "game/buildscene/first_start_hint.h"
#include "game/shell/player_note.h"

namespace tess {

namespace {

using namespace style;

constexpr Color kCallout{1, 0.86f, 0.3f, 0.96f};
constexpr Color kCalloutInk{0.12f, 0.1f, 0.05f, 1};

// A pointer to a control: a yellow strip of words beside it, in free space at 16:9.
void addCallout(Runtime& rt, Object& hint, const std::string& name, const char* words, Vec2 anchor,
                Vec2 pivot, Vec2 pos, float width) {
  Object& strip = makePanel(rt, hint,
                            {.name = name,
                             .anchorMin = anchor,
                             .anchorMax = anchor,
                             .pivot = pivot,
                             .pos = pos,
                             .size = {width, 44},
                             .color = kCallout,
                             .corner = 14,
                             .shield = true});
  makeLabel(rt, strip, name + "Text", words, 21, kCalloutInk);
}

}  // namespace

void addFirstStartHint(Runtime& rt) {
  Object& canvas = makeCanvas(rt, "HintCanvas", 7);
  Object& holder = rt.create("FirstStartHint");
  FirstStartHint& hint = holder.add<FirstStartHint>();
  Object& panel = makePanel(rt, canvas,
                            {.name = "PanelHint",
                             .anchorMin = {0, 0},
                             .anchorMax = {1, 1},
                             .size = {0, 0},
                             .image = false,
                             .active = false});
  hint.PanelHint = &panel;
  // Clear of the toolbar on the left and of the catalogue on the right.
  Object& card = makePanel(rt, panel,
                           {.name = "HintCard",
                            .anchorMin = {0.5f, 1},
                            .anchorMax = {0.5f, 1},
                            .pivot = {0.5f, 1},
                            .pos = {70, -24},
                            .size = {480, 112},
                            .color = kSheet,
                            .corner = 22,
                            .shield = true});
  Object& words = makePanel(rt, card,
                            {.name = "HintWordsBox",
                             .anchorMin = {0, 0},
                             .anchorMax = {0, 1},
                             .pivot = {0, 0.5f},
                             .pos = {16, 0},
                             .size = {330, -16},
                             .image = false});
  makeLabel(rt, words, "HintWords",
            "New here? Open the catalogue and pick a brick, step it with the arrows, and "
            "press Stack to build up.",
            20, kWhite, TextAlign::Left);
  Object& ok = makeButton(rt, card,
                          {.name = "ButtonHintClose",
                           .anchor = {1, 0.5f},
                           .pivot = {1, 0.5f},
                           .pos = {-14, 0},
                           .size = {110, 60},
                           .color = kTool,
                           .corner = 16,
                           .label = "Got it",
                           .fontSize = 24});
  ok.get<Button>()->addListener(bindOp(&hint, &FirstStartHint::CloseHint));

  addCallout(rt, panel, "HintCatalogue", "\u2196  Bricks: the catalogue", {0, 1}, {0, 1},
             {284, -164}, 290);
  addCallout(rt, panel, "HintArrows", "\u25C0  step it: the arrows", {0, 0}, {0, 0}, {336, 250},
             230);
  addCallout(rt, panel, "HintStack", "\u25BC  Stack: a copy on top", {1, 0}, {0, 0}, {-535, 156},
             250);
}

void addPlayerNote(Runtime& rt) {
  Object& canvas = makeCanvas(rt, "NoteCanvas", 9);
  Object& holder = rt.create("PlayerNote");
  PlayerNote& note = holder.add<PlayerNote>();
  Object& strip = makePanel(rt, canvas,
                            {.name = "PlayerNoteStrip",
                             .anchorMin = {0.5f, 1},
                             .anchorMax = {0.5f, 1},
                             .pivot = {0.5f, 1},
                             .pos = {70, -24},
                             .size = {400, 52},
                             .color = {0.1f, 0.12f, 0.2f, 0.94f},
                             .corner = 16,
                             .active = false,
                             .shield = true});
  note.strip = &strip;
  // At the top, or lower down past the toolbar when a panel stands there.
  note.places = {-24, -150, -300};
  note.text = &makeLabel(rt, strip, "PlayerNoteText", "", 24, kWhite);
}

}  // namespace tess
