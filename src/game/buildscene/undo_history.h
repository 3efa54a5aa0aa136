// UndoHistory: undo and redo of the building steps, from the scene's start to its end.
// It lives on the object tagged "managerobject" beside GameManager and MoveStack.
//
// A step records only what it touched, as before/after states: the brick selected before
// and after it (a spawn's or copy's new brick, a replaced or deleted one), and the ground
// tiles and the sky when it recolours them. So a step costs the same in a build of twenty
// bricks as in one of twenty thousand. Bricks get a key of their own in the history: a
// brick re-created by an undo is the same brick for every other step.
//
// Operations open a step with an UndoStep at their top; nested operations (a spawn paints
// its brick) join the outer one. The after-states are taken when the next step begins or an
// undo comes, so they hold where physics let the bricks settle, and a turn that animates
// over 0.8 s is one step with its final orientation. Undo and redo asked while a turn is
// still running wait for it to end.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/material.h"
#include "engine/object.h"

namespace tess {

class Operations;

struct UndoHistoryFields {
  Handle ButtonUndo, ButtonRedo;  // shown in `ready` while they have a step to take
  Color ready{1, 1, 1, 1}, spent{0.6f, 0.6f, 0.6f, 1};
};

class UndoHistory : public EditorComponent<UndoHistory, UndoHistoryFields> {
 public:
  static constexpr std::string_view kTypeName = "UndoHistory";

  // What a step may touch besides the selection.
  enum Touches : unsigned { kSelection = 1, kGround = 2, kSky = 4 };

  void Undo();
  void Redo();
  std::size_t undoCount() const;  // steps that Undo can take back (the open one counts)
  std::size_t redoCount() const { return undone_.size(); }

  void onUpdate() override;  // undo and redo that waited for a turn; the buttons' colours

  // One renderer's material as a player sees it: a shared one, or a copy of its own.
  struct Look {
    bool present = false;
    bool owns = false;
    MaterialPtr shared;  // when !owns
    Material own;        // when owns
    bool operator==(const Look& o) const;
  };
  struct BrickState {
    bool exists = false;
    const Object* source = nullptr;  // the template a re-created brick is made from
    std::string name, tag;
    bool active = true;
    Vec3 position{0}, scale{1};
    Quat rotation{1, 0, 0, 0};
    bool hasBody = false, kinematic = false;
    std::vector<Look> looks;  // the brick's renderer, then each direct child's
    bool operator==(const BrickState& o) const;
  };

 private:
  friend class UndoStep;
  struct Touched {
    int key;
    BrickState before, after;
  };
  struct Surface {  // a ground tile or the sky
    Handle object;
    Look before, after;
  };
  // GameManager's spawn bookkeeping: whether the selection moved since the last spawn,
  // and which brick that spawn made (a later spawn replaces it while unmoved).
  struct Flags {
    bool movestarted = false;
    int lastSpawnedKey = 0;
    bool operator==(const Flags&) const = default;
  };
  struct Step {
    std::vector<Touched> bricks;
    std::vector<Surface> surfaces;
    bool groundTouched = false;
    Flags flagsBefore, flagsAfter;
    bool changed(const std::vector<BrickState>& now, const std::vector<Look>& surfacesNow) const;
  };

  void begin(unsigned touches);
  void end();
  void touch(Object* brick);
  BrickState capture(const Object* o) const;
  Flags flags();
  void touchSurfaces(unsigned touches);
  bool busy() const;
  void finalizeOpen();
  void apply(const Step& step, bool forward);
  void applyBrick(int key, const BrickState& s);
  int keyOf(const Object& brick);
  Object* objectOf(int key) const;
  bool undoNow();
  bool redoNow();

  int depth_ = 0;
  bool applying_ = false;
  bool joined_ = false;  // the open step is a turn that the current operation joins
  bool turnWindowBefore_ = false;
  std::optional<Step> open_;  // the latest step, its after-states not yet taken
  std::vector<Step> done_, undone_;
  std::deque<bool> waiting_;  // true: undo, false: redo; run when the turn has ended
  std::unordered_map<std::uint64_t, int> keyByObjectId_;
  std::unordered_map<int, Handle> objectByKey_;
  int nextKey_ = 1;
};

// Opens (or joins) a step for the operation it is declared in. `manager` is the object
// that holds the history; without one nothing is recorded.
class UndoStep {
 public:
  explicit UndoStep(Object& manager, unsigned touches = UndoHistory::kSelection);
  ~UndoStep();
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

 private:
  ComponentRef<UndoHistory> history_;
};

// Undo and Redo, as buttons and `call` reach them.
void registerUndoOperations(Operations& ops);

}  // namespace tess
