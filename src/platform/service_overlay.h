// What the desktop stand-ins of the platform services show on top of the game: modal sheets
// (a full-screen interstitial, the share sheet) with a row of actions, and short toasts (a
// due reminder). Drawn as plain UI primitives after the game's own UI; while a sheet is open
// it takes every pointer, as the real services' screens would.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/render_view.h"

namespace tess {

class ServiceOverlay {
 public:
  struct Action {
    std::string label;
    std::function<void()> fn;  // the sheet closes after it ran
  };
  struct Sheet {
    std::string title;
    std::vector<std::string> lines;
    std::vector<Action> actions;
    bool fullScreen = false;
    Color color{0.14f, 0.16f, 0.26f, 0.97f};
  };

  void open(Sheet sheet);  // sheets stack: the newest is on top
  void closeTop();         // the back key on a sheet: closes it without its actions
  void toast(std::string text, double now, double seconds = 4);
  bool modal() const { return !sheets_.empty(); }
  const Sheet* top() const { return sheets_.empty() ? nullptr : &sheets_.back(); }
  // The top sheet's action buttons on a width x height screen, in the order of its actions.
  std::vector<Rect> actionRects(int width, int height) const;
  // The texts of the notes shown at `now`, oldest first.
  std::vector<std::string> notesShown(double now) const;

  // Appends the overlay's primitives for a width x height screen.
  void appendDraws(std::vector<UIDraw>& ui, int width, int height, double now) const;
  // A pointer event at a screen point; true when the overlay took it (the game must not see
  // it). A press on an action runs it on release over the same action.
  bool pointer(Vec2 at, bool down, int width, int height);

 private:
  struct Layout {
    Rect sheet;
    std::vector<Rect> actions;
  };
  Layout layout(const Sheet& s, int width, int height) const;

  std::vector<Sheet> sheets_;
  struct Toast {
    std::string text;
    double until;
  };
  std::deque<Toast> toasts_;
  int pressedAction_ = -1;
};

}  // namespace tess
