// The build scene's saved builds: the button that opens the save panel, the panel with its
// save button and scrolling list, the delete confirmation, and the list entry template
// "ButtonScene". Objects behind GameManager's fields are named after the fields.
#include "content/scenes/main_scene_saves.h"

#include "content/scenes/scene_style.h"
#include "content/ui_builder.h"
#include "engine/runtime.h"
#include "game/bricks/tap_shield.h"
#include "game/buildscene/game_manager.h"
#include "game/saves/build_pictures.h"
#include "game/saves/scene_buttons.h"

namespace tess {

namespace {

// Entries are 52 high, so this pitch leaves a gap of 8 between neighbours. The same value sets the
// viewport's height and the scroll step; changing the entry height alone would make rows touch or
// drift apart.
constexpr float kEntryPitch = 60;
// Sizes the viewport as well as the scroll range: 60 * 5 + 10 = 310 units of list. Showing more
// rows needs a taller save panel, since its top row of buttons sits just above the list.
constexpr int kVisibleEntries = 5;
constexpr Vec2 kEntrySize{440, 52};
constexpr Vec2 kEntryPictureSize{78, 44};  // the stored pictures' 16:9
constexpr float kEntryPictureLeft = 6;

// One entry of the list: the build's picture (or its plain placeholder), the build's name
// (the entry's first text), an open button and a delete button, each a direct child of the
// root. The list places it by its left edge.
void registerEntryTemplate(Runtime& rt) {
  // A scene built again in the same runtime finds the template already there and keeps it. For
  // that reason the builder below captures only the runtime, nothing that belongs to one scene,
  // such as a canvas or a manager.
  if (rt.templateNamed("ButtonScene")) return;
  rt.registerTemplate("ButtonScene", [&rt](Object& root) {
    UIRect& rect = root.add<UIRect>();
    // Hung from the middle of the list's top edge with the pivot on the entry's own left edge, so
    // an entry 440 wide stands centred when its x is -220.
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    rect.pivot = {0, 0.5f};
    rect.size = kEntrySize;
    Image& back = root.add<Image>();
    back.color = style::kEntry;
    back.cornerRadius = 12;
    // The entry's background, picture frame and picture all stay out of the raycast, so they add
    // nothing to the UI elements a tap on the entry's buttons meets.
    back.raycastTarget = false;
    root.add<TapShield>();  // between its buttons too, a tap stays off the bricks
    Object& name = makeLabel(rt, root, "SceneName", "", 24, style::kWhite, TextAlign::Left);
    UIRect& nameRect = *name.get<UIRect>();
    // The name ends at 0.6 * 440 = 264 from the entry's left edge, 14 short of the Open button,
    // which starts at 278.
    nameRect.anchorMax = {0.6f, 1};
    // Right of the picture: the left edge moves past it, the right edge stays.
    const float nameLeft = kEntryPictureLeft + kEntryPictureSize.x + 8;
    // With stretched anchors the size is added to the anchored span: nameLeft is 6 + 78 + 8 = 92,
    // so the width is 264 - 92 = 172. Narrowing works from both sides, so the next line shifts the
    // label by half of it, 46, which puts its edges at 92 and 264.
    nameRect.size.x = -nameLeft;
    name.setLocalPosition({nameLeft / 2, 0, 0});
    // The frame carries the placeholder colour and the picture is a separate child filling it, so
    // an entry whose picture stays hidden still shows a plain box of the same size.
    Object& frame = makePanel(rt, root,
                              {.name = std::string(kEntryPictureFrame),
                               .anchorMin = {0, 0.5f},
                               .anchorMax = {0, 0.5f},
                               .pivot = {0, 0.5f},
                               .pos = {kEntryPictureLeft, 0},
                               .size = kEntryPictureSize,
                               .color = style::kPicturePlaceholder,
                               .corner = 6,
                               .raycast = false});
    // Shown by the list only when the build's picture decodes.
    makePanel(rt, frame,
              {.name = std::string(kEntryPicture),
               .anchorMin = {0, 0},
               .anchorMax = {1, 1},
               .size = {0, 0},
               .corner = 6,
               .raycast = false,
               .active = false});
    // `open` picks both the button's width and the component it gets, so the two rows of the table
    // can share one loop.
    struct EntryButton {
      const char* name;
      float x;
      const char* label;
      Color color;
      bool open;
    };
    // Offsets are from the entry's centre at 220: Open covers 278 to 382 and the delete cross 388
    // to 432, leaving 6 between them and 8 to the right edge.
    const EntryButton buttons[] = {{"ButtonSceneLoad", 110, "Open", style::kTool, true},
                                   {"ButtonSceneDelete", 190, "\u2715", style::kDanger, false}};
    for (const EntryButton& b : buttons) {
      Object& o = makeButton(rt, root,
                             {.name = b.name,
                              .anchor = {0.5f, 0.5f},
                              .pos = {b.x, 0},
                              .size = {b.open ? 104.f : 44.f, 44},
                              .color = b.color,
                              .corner = 10,
                              .label = b.label,
                              .fontSize = 22});
      // These two get a component instead of a listener bound to a manager, because the template
      // is shared by every entry and has no manager at hand when it is registered.
      if (b.open) {
        o.add<SceneButtonLoad>();
      } else {
        o.add<SceneButtonDelete>();
      }
    }
  });
}

Object& addSavePanel(Runtime& rt, Object& canvas, GameManager& gm) {
  Object& panel = makePanel(rt, canvas,
                            {.name = "PanelSaveMenu",
                             .pos = {0, 10},
                             .size = {600, 424},
                             .color = style::kPanel,
                             .corner = 28,
                             .active = false,
                             .shield = true,
                             .modal = true});
  // The panel starts inactive, so the manager is handed the pointer here and doesn't depend on a
  // lookup by name.
  gm.PanelSaveMenu = &panel;
  Object& title = makeLabel(rt, panel, "PanelSaveMenuTitle", "Saved builds", 30, style::kWhite);
  // Keeps the title in the top 14% of the panel, about 59 of its 424 units, level with the Save
  // and close buttons.
  title.get<UIRect>()->anchorMin = {0, 0.86f};

  Object& save = makeButton(rt, panel,
                            {.name = "buttonSave",
                             .anchor = {0, 1},
                             .pivot = {0, 1},
                             .pos = {20, -16},
                             .size = {140, 56},
                             .color = style::kTool,
                             .corner = 14,
                             .label = "Save",
                             .fontSize = 26});
  save.get<Button>()->addListener(bindOp(&gm, &GameManager::SaveScene));
  gm.buttonSave = &save;
  Object& close = makeButton(rt, panel,
                             {.name = "ButtonCloseSaveMenu",
                              .anchor = {1, 1},
                              .pivot = {1, 1},
                              .pos = {-20, -16},
                              .size = {56, 56},
                              .color = style::kDanger,
                              .corner = 14,
                              .label = "\u2715",
                              .fontSize = 28});
  close.get<Button>()->addListener(bindOp(&gm, &GameManager::CloseSaveMenu));

  // Reaches from 24 to 334 above the panel's bottom, under the buttons whose lower edge is at 424
  // - 16 - 56 = 352. Its right edge at 500 leaves 24 before the arrow column, which starts at 524.
  Object& viewport = makePanel(rt, panel,
                               {.name = "SavedScenesViewport",
                                .anchorMin = {0, 0},
                                .anchorMax = {0, 0},
                                .pivot = {0, 0},
                                .pos = {20, 24},
                                .size = {480, kEntryPitch * kVisibleEntries + 10},
                                .image = false,
                                .shield = true});
  // Without clipping, entries scrolled past either end would be drawn over the title row or below
  // the list.
  viewport.get<UIRect>()->clipChildren = true;
  // Anchored and pivoted at the viewport's top, so the list starts at its first entry and a change
  // of height extends it downwards only.
  Object& content = makePanel(rt, viewport,
                              {.name = "scrollViewContent",
                               .anchorMin = {0.5f, 1},
                               .anchorMax = {0.5f, 1},
                               .pivot = {0.5f, 1},
                               .size = {480, kEntryPitch * kVisibleEntries + 10},
                               .image = false,
                               .shield = true});
  gm.scrollViewContent = &content;

  // Takes its step and row count from the constants that size the viewport, so list and window
  // stay in agreement. The arrows below keep this component's address, so it has to stay on the
  // panel as long as they can be pressed.
  SavedListScroll& scroll = panel.add<SavedListScroll>();
  scroll.content = &content;
  scroll.step = kEntryPitch;
  scroll.visible = kVisibleEntries;
  struct ScrollButton {
    const char* name;
    float y;
    const char* label;
    void (SavedListScroll::*op)();
  };
  // Measured from the panel's middle at 212, the arrows cover 224 to 320 and 34 to 130, both
  // within the height of the list beside them.
  const ScrollButton arrows[] = {{"ButtonSavesUp", 60, "\u25B2", &SavedListScroll::ScrollUp},
                                 {"ButtonSavesDown", -130, "\u25BC", &SavedListScroll::ScrollDown}};
  for (const ScrollButton& a : arrows) {
    Object& b = makeButton(rt, panel,
                           {.name = a.name,
                            .anchor = {1, 0.5f},
                            .pivot = {1, 0.5f},
                            .pos = {-20, a.y},
                            .size = {56, 96},
                            .color = style::kArrow,
                            .corner = 14,
                            .label = a.label,
                            .fontSize = 26});
    b.get<Button>()->addListener(bindOp(&scroll, a.op));
  }
  return panel;
}

// The question stands above the save panel, not over it: a button over two panels would meet
// three UI elements, and only a control over exactly two keeps its tap off the bricks.
void addDeletePanel(Runtime& rt, Object& canvas, GameManager& gm) {
  // Its lower edge is 14 + 108 = 122 below the canvas top. Making it taller or moving the save
  // panel up can bring the two into overlap, which the rule above forbids.
  Object& panel = makePanel(rt, canvas,
                            {.name = "PanelDelete",
                             .anchorMin = {0.5f, 1},
                             .anchorMax = {0.5f, 1},
                             .pivot = {0.5f, 1},
                             .pos = {70, -14},
                             .size = {480, 108},
                             .color = style::kPlain,
                             .corner = 24,
                             .active = false,
                             .shield = true,
                             .modal = true});
  gm.PanelDelete = &panel;
  Object& question =
      makeLabel(rt, panel, "PanelDeleteText", "Delete this build?", 24, style::kWhite);
  // The question keeps to the left half, 240 units, and leaves the right half to the two buttons.
  question.get<UIRect>()->anchorMax = {0.5f, 1};
  question.add<DeleteQuestion>();
  struct Choice {
    const char* name;
    float x;
    const char* label;
    Color color;
    void (GameManager::*op)();
  };
  // From the panel's middle at 240, Delete covers 250 to 354 and Cancel 364 to 468. A longer label
  // or a third choice has no room without widening the panel.
  const Choice choices[] = {
      {"ButtonDeleteYes", 62, "Delete", style::kDanger, &GameManager::DeleteScene},
      {"ButtonDeleteNo", 176, "Cancel", style::kArrow, &GameManager::CloseDeleteUyari}};
  for (const Choice& c : choices) {
    Object& b = makeButton(rt, panel,
                           {.name = c.name,
                            .pos = {c.x, 0},
                            .size = {104, 60},
                            .color = c.color,
                            .corner = 14,
                            .label = c.label,
                            .fontSize = 22});
    b.get<Button>()->addListener(bindOp(&gm, c.op));
  }
}

}  // namespace

// Fills the manager's PanelSaveMenu, buttonSave, scrollViewContent and PanelDelete, so it has to
// run before any manager operation that uses them. The buttons' listeners are bound to the
// manager's address, so it must outlive them.
void addSavedBuilds(Runtime& rt, Object& canvas, GameManager& gm) {
  registerEntryTemplate(rt);
  // The button that opens and closes the save panel, in its own pad below the toolbar.
  Object& pad = makePanel(rt, canvas,
                          {.name = "PanelSaveTools",
                           .anchorMin = {0, 1},
                           .anchorMax = {0, 1},
                           .pivot = {0, 1},
                           .pos = {152, -156},
                           .size = {116, 116},
                           .color = style::kPad,
                           .corner = 36,
                           .shield = true});
  Object& open = makeButton(rt, pad,
                            {.name = "btnSaveMenu",
                             .size = {92, 92},
                             .color = style::kArrow,
                             .corner = 22,
                             .label = "Builds",
                             .fontSize = 22});
  open.get<Button>()->addListener(bindOp(&gm, &GameManager::ShowSaveMenu));
  addSavePanel(rt, canvas, gm);
  addDeletePanel(rt, canvas, gm);
}

}  // namespace tess
