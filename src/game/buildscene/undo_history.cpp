#include "game/buildscene/undo_history.h"

#include <algorithm>

#include "engine/operations.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "engine/ui.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/move_stack.h"
#include "game/bricks/stack_control.h"
#include "game/buildscene/game_manager.h"

namespace tess {

namespace {

UndoHistory::Look lookOf(const Object* o) {
  UndoHistory::Look l;
  const Renderer* r = o ? o->get<Renderer>() : nullptr;
  if (!r) return l;
  l.present = true;
  l.owns = r->ownsMaterial();
  if (l.owns && r->sharedMaterial())
    l.own = *r->sharedMaterial();
  else
    l.shared = r->sharedMaterial();
  return l;
}

void putLook(Object* o, const UndoHistory::Look& l) {
  Renderer* r = o && l.present ? o->get<Renderer>() : nullptr;
  if (!r) return;
  if (l.owns) {
    r->setSharedMaterial(std::make_shared<Material>(l.own));
    r->material();  // a copy of its own again, as it was
  } else {
    r->setSharedMaterial(l.shared);
  }
}

bool alive(const Object* o) { return o && !o->destroyRequested(); }

// Created in this frame and not yet started: a brick the running operation made.
bool notStarted(const Object& o) {
  return !o.components().empty() && !o.components().front()->started();
}

}  // namespace

bool UndoHistory::Look::operator==(const Look& o) const {
  if (present != o.present || owns != o.owns) return false;
  if (!owns) return shared == o.shared;
  return own.name == o.own.name && own.color == o.own.color;
}

bool UndoHistory::BrickState::operator==(const BrickState& o) const {
  if (exists != o.exists) return false;
  if (!exists) return true;
  return name == o.name && tag == o.tag && active == o.active && position == o.position &&
         scale == o.scale && rotation == o.rotation && hasBody == o.hasBody &&
         kinematic == o.kinematic && looks == o.looks;
}

// The bookkeeping flags alone are no change a player could see.
bool UndoHistory::Step::changed(const std::vector<BrickState>& now,
                                const std::vector<Look>& surfacesNow) const {
  for (std::size_t i = 0; i < bricks.size(); ++i)
    if (!(bricks[i].before == now[i])) return true;
  for (std::size_t i = 0; i < surfaces.size(); ++i)
    if (!(surfaces[i].before == surfacesNow[i])) return true;
  return false;
}

// ---- Taking states ----

UndoHistory::BrickState UndoHistory::capture(const Object* o) const {
  BrickState s;
  if (!alive(o)) return s;
  s.exists = true;
  s.source = runtime().templateNamed(templateNameOf(o->name()));
  s.name = o->name();
  s.tag = o->tag();
  s.active = o->activeSelf();
  s.position = o->localPosition();
  s.rotation = o->localRotation();
  s.scale = o->localScale();
  if (const Body* b = o->get<Body>()) {
    s.hasBody = true;
    s.kinematic = b->kinematic();
  }
  s.looks.push_back(lookOf(o));
  for (const Object* child : o->children()) s.looks.push_back(lookOf(child));
  // A finger on the brick shows it magenta only while it is down: keep its own colours.
  if (const StackControl* sc = o->get<StackControl>(); sc && sc->basildi) {
    const Color held[] = {sc->lastitemcolor, sc->lastchildcolor};
    for (std::size_t i = 0; i < 2 && i < s.looks.size(); ++i)
      if (s.looks[i].owns && s.looks[i].own.color == kMagenta) s.looks[i].own.color = held[i];
  }
  return s;
}

UndoHistory::Flags UndoHistory::flags() {
  Flags f;
  if (const GameManager* gm = object().get<GameManager>()) {
    const BrickSpawner::Memory m = gm->spawnMemory();
    f.movestarted = m.moveStarted;
    const Object* spawned = m.lastSpawned.get();
    f.lastSpawnedKey = alive(spawned) ? keyOf(*spawned) : 0;
  }
  return f;
}

int UndoHistory::keyOf(const Object& brick) {
  auto [it, added] = keyByObjectId_.try_emplace(brick.id(), nextKey_);
  if (added) {
    objectByKey_[nextKey_] = &brick;
    ++nextKey_;
  }
  return it->second;
}

Object* UndoHistory::objectOf(int key) const {
  auto it = objectByKey_.find(key);
  Object* o = it == objectByKey_.end() ? nullptr : it->second.get();
  return alive(o) ? o : nullptr;
}

// ---- Steps ----

bool UndoHistory::busy() const {
  const MoveStack* mover = object().get<MoveStack>();
  return mover && mover->turning();
}

void UndoHistory::begin(unsigned touches) {
  if (applying_) return;
  if (depth_++ == 0) {
    // A step that starts while a turn still animates joins the turn: its after-states
    // would otherwise catch the brick half turned.
    joined_ = open_ && busy();
    if (!joined_) {
      finalizeOpen();
      open_ = Step{};
      open_->flagsBefore = flags();
      const MoveStack* mover = object().get<MoveStack>();
      turnWindowBefore_ = mover && mover->turnWindowOpen();
    }
  }
  touch(runtime().findWithTag(tags::kSelected));
  touchSurfaces(touches);
}

void UndoHistory::end() {
  if (applying_ || depth_ == 0 || --depth_ > 0) return;
  touch(runtime().findWithTag(tags::kSelected));
  if (joined_ || !open_) return;
  // An operation that changed nothing (a refused turn, a move with nothing selected) is
  // no step; one that did clears what could be redone.
  std::vector<BrickState> now;
  for (const Touched& t : open_->bricks) now.push_back(capture(objectOf(t.key)));
  std::vector<Look> surfacesNow;
  for (const Surface& s : open_->surfaces) surfacesNow.push_back(lookOf(s.object.get()));
  const MoveStack* mover = object().get<MoveStack>();
  const bool turnStarted = mover && mover->turnWindowOpen() && !turnWindowBefore_;
  if (!turnStarted && !open_->changed(now, surfacesNow)) {
    open_.reset();
    return;
  }
  undone_.clear();
}

void UndoHistory::touch(Object* brick) {
  if (!open_ || !alive(brick)) return;
  // A brick the history has never seen that has not started yet was made by this step.
  const bool made = !keyByObjectId_.count(brick->id()) && notStarted(*brick);
  const int key = keyOf(*brick);
  for (const Touched& t : open_->bricks)
    if (t.key == key) return;
  Touched t;
  t.key = key;
  if (!made) t.before = capture(brick);
  open_->bricks.push_back(std::move(t));
}

void UndoHistory::touchSurfaces(unsigned touches) {
  if (!open_) return;
  auto add = [this](Object* o) {
    if (!o) return;
    for (const Surface& s : open_->surfaces)
      if (s.object.get() == o) return;
    open_->surfaces.push_back({o, lookOf(o), {}});
  };
  if ((touches & kGround) && !open_->groundTouched) {
    open_->groundTouched = true;
    for (Object* tile : runtime().findAllWithTag(tags::kGroundTile)) add(tile);
  }
  if (touches & kSky) {
    if (const GameManager* gm = object().get<GameManager>()) add(gm->panelZemin.get());
  }
}

void UndoHistory::finalizeOpen() {
  if (!open_) return;
  for (Touched& t : open_->bricks) {
    t.after = capture(objectOf(t.key));
    if (!t.after.source) t.after.source = t.before.source;
  }
  for (Surface& s : open_->surfaces) s.after = lookOf(s.object.get());
  open_->flagsAfter = flags();
  done_.push_back(std::move(*open_));
  open_.reset();
}

// ---- Undo and redo ----

void UndoHistory::apply(const Step& step, bool forward) {
  applying_ = true;
  // The selection is the step's: a brick a tap selected since gives way and stands as a
  // placed brick again, frozen at once rather than at its next check.
  for (Object* o : runtime().findAllWithTag(tags::kSelected)) {
    o->setTag(tags::kUntagged);
    if (Body* b = o->get<Body>()) b->setKinematic(true);
  }
  // One brick is the selection: going back, the one selected when the step began (touched
  // first); a brick a tap selected while a turn let later operations join the step was not
  // the selection then. Going forward, the step's last selected state.
  const std::size_t n = step.bricks.size();
  int selection = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Touched& t = step.bricks[forward ? n - 1 - i : i];
    const BrickState& s = forward ? t.after : t.before;
    if (s.exists && s.tag == tags::kSelected) {
      selection = t.key;
      break;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Touched& t = step.bricks[forward ? i : n - 1 - i];
    BrickState s = forward ? t.after : t.before;
    if (s.exists && s.tag == tags::kSelected && t.key != selection) {
      s.tag = tags::kUntagged;
      s.kinematic = true;
    }
    applyBrick(t.key, s);
  }
  for (const Surface& s : step.surfaces) putLook(s.object.get(), forward ? s.after : s.before);
  const Flags& f = forward ? step.flagsAfter : step.flagsBefore;
  if (GameManager* gm = object().get<GameManager>()) {
    gm->restoreSpawnMemory(
        {f.movestarted, f.lastSpawnedKey ? objectOf(f.lastSpawnedKey) : nullptr});
  }
  applying_ = false;
}

void UndoHistory::applyBrick(int key, const BrickState& s) {
  Object* o = objectOf(key);
  if (!s.exists) {
    if (!o) return;
    o->setTag(tags::kUntagged);  // destroying is deferred: later lookups must not find it
    o->destroy();
    return;
  }
  if (!o) {
    if (!s.source) return;
    o = &runtime().instantiate(*s.source, s.position, s.rotation);
    keyByObjectId_[o->id()] = key;
    objectByKey_[key] = o;
  }
  o->setName(s.name);
  o->setTag(s.tag);
  o->setActive(s.active);
  o->setLocalPosition(s.position);
  o->setLocalRotation(s.rotation);
  o->setLocalScale(s.scale);
  if (Body* b = o->get<Body>(); b && s.hasBody) b->setKinematic(s.kinematic);
  if (!s.looks.empty()) putLook(o, s.looks[0]);
  for (std::size_t i = 1; i < s.looks.size(); ++i) putLook(o->child(i - 1), s.looks[i]);
}

std::size_t UndoHistory::undoCount() const { return done_.size() + (open_ ? 1 : 0); }

void UndoHistory::Undo() {
  if (busy() || !waiting_.empty()) {
    waiting_.push_back(true);
    return;
  }
  undoNow();
}

void UndoHistory::Redo() {
  if (busy() || !waiting_.empty()) {
    waiting_.push_back(false);
    return;
  }
  redoNow();
}

void UndoHistory::onUpdate() {
  while (!waiting_.empty() && !busy()) {
    const bool undo = waiting_.front();
    waiting_.pop_front();
    if (undo)
      undoNow();
    else
      redoNow();
  }
  auto tint = [](const Handle& button, bool ready, Color on, Color off) {
    Object* o = button.get();
    if (Image* img = o ? o->get<Image>() : nullptr) img->color = ready ? on : off;
  };
  tint(ButtonUndo, undoCount() > 0, ready, spent);
  tint(ButtonRedo, redoCount() > 0, ready, spent);
}

bool UndoHistory::undoNow() {
  finalizeOpen();
  if (done_.empty()) return false;
  Step s = std::move(done_.back());
  done_.pop_back();
  apply(s, false);
  undone_.push_back(std::move(s));
  return true;
}

bool UndoHistory::redoNow() {
  finalizeOpen();
  if (undone_.empty()) return false;
  Step s = std::move(undone_.back());
  undone_.pop_back();
  apply(s, true);
  done_.push_back(std::move(s));
  return true;
}

// ---- The scope an operation opens ----

UndoStep::UndoStep(Object& manager, unsigned touches) : history_(manager.get<UndoHistory>()) {
  if (UndoHistory* h = history_.get()) h->begin(touches);
}

UndoStep::~UndoStep() {
  if (UndoHistory* h = history_.get()) h->end();
}

void registerUndoOperations(Operations& ops) {
  ops.add<UndoHistory>("Undo", &UndoHistory::Undo);
  ops.add<UndoHistory>("Redo", &UndoHistory::Redo);
}

}  // namespace tess
