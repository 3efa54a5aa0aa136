#include "game/buildscene/desktop_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/operations.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/bricks/move_stack.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/panel_rules.h"
#include "game/buildscene/panel_state.h"
#include "game/buildscene/undo_history.h"

namespace tess {

namespace {

using MoverOp = void (MoveStack::*)();

// Each key and the button operation it stands for.
struct MoverKey {
  Key key;
  MoverOp op;
  bool repeats;  // held, it steps again as a held arrow button does
};
constexpr MoverKey kMoverKeys[] = {
    {Key::Up, &MoveStack::MoveForward, true},  {Key::W, &MoveStack::MoveForward, true},
    {Key::Down, &MoveStack::MoveBack, true},   {Key::S, &MoveStack::MoveBack, true},
    {Key::Left, &MoveStack::MoveLeft, true},   {Key::A, &MoveStack::MoveLeft, true},
    {Key::Right, &MoveStack::MoveRight, true}, {Key::D, &MoveStack::MoveRight, true},
    {Key::Q, &MoveStack::RotateLeft, false},   {Key::E, &MoveStack::RotateRight, false},
    {Key::Space, &MoveStack::MoveDown, false},
};

// As a held arrow button: the first repeat 2 s after the press, then every 0.3 s.
constexpr double kHoldDelay = 2, kRepeatPeriod = 0.3;

constexpr Key kDigits[DesktopControls::kRecent] = {Key::Digit1, Key::Digit2, Key::Digit3,
                                                   Key::Digit4, Key::Digit5, Key::Digit6,
                                                   Key::Digit7, Key::Digit8, Key::Digit9};

}  // namespace

void DesktopControls::onUpdate() {
  Input& in = runtime().input();
  if (in.keyDown(Key::F1)) ShowHelp();
  orbitByDrag();
  zoomByWheel();
  if (buildViewFree()) {
    repeatHeldSteps();
    brickKeys();
  } else {
    holds_.clear();  // a dialog or the camera view ends a hold
  }
}

void DesktopControls::repeatHeldSteps() {
  const Input& in = runtime().input();
  std::erase_if(holds_, [&in](const Hold& h) { return !in.keyHeld(h.key); });
  MoveStack* mover = object().get<MoveStack>();
  if (!mover) return;
  const double now = runtime().time();
  for (Hold& h : holds_) {
    while (now + 1e-9 >= h.since + kHoldDelay + kRepeatPeriod * h.repeats) {
      (mover->*h.step)();
      ++h.repeats;
    }
  }
}

void DesktopControls::ShowHelp() {
  if (Object* help = PanelHelp.get()) help->setActive(!help->activeSelf());
}

// The build view with no dialog or advert over it: where the touch controls can be
// reached too.
bool DesktopControls::buildViewFree() const {
  const GameManager* gm = object().get<GameManager>();
  if (!gm || !panelOpen(gm->buildCanvas())) return false;
  if (const auto& covered = runtime().services().coveringScreen; covered && covered()) return false;
  return !panels::coversBuildView(*gm);
}

void DesktopControls::brickKeys() {
  Input& in = runtime().input();
  // Plain keys only: Ctrl with a letter is a command, not a step.
  auto pressed = [&in](Key k) { return in.keyDown(k) && !(in.modifiers(k) & kModCtrl); };
  if (MoveStack* mover = object().get<MoveStack>()) {
    for (const MoverKey& k : kMoverKeys) {
      if (!pressed(k.key)) continue;
      (mover->*k.op)();
      if (!k.repeats) continue;
      std::erase_if(holds_, [&k](const Hold& h) { return h.key == k.key; });
      holds_.push_back({k.key, k.op, runtime().time(), 0});
    }
  }
  if (GameManager* gm = object().get<GameManager>()) {
    if (pressed(Key::Delete)) gm->removeselectedobject();
    const auto kinds = recentKinds();
    for (int i = 0; i < kRecent; ++i)
      if (pressed(kDigits[i])) gm->CreateBricks(kinds[std::size_t(i)]);
  }
  if (UndoHistory* history = object().get<UndoHistory>(); history && in.keyDown(Key::Z)) {
    const unsigned mods = in.modifiers(Key::Z);
    if (mods == kModCtrl) history->Undo();
    if (mods == (kModCtrl | kModShift)) history->Redo();
  }
}

// A right-button drag sideways: a quarter turn for every orbitDragPixels, the same
// operations as the orbit buttons. Dragging right turns the build to the right.
void DesktopControls::orbitByDrag() {
  Input& in = runtime().input();
  if (!in.secondaryHeld()) {
    dragging_ = false;
    return;
  }
  const float x = in.pointerPosition(0).x;
  if (!dragging_) {
    dragging_ = true;
    dragX_ = 0;
    lastX_ = x;
    return;
  }
  dragX_ += x - lastX_;
  lastX_ = x;
  GameManager* gm = object().get<GameManager>();
  if (!gm || orbitDragPixels <= 0) return;
  while (dragX_ >= orbitDragPixels) {
    gm->rotateCameraLeft();
    dragX_ -= orbitDragPixels;
  }
  while (dragX_ <= -orbitDragPixels) {
    gm->rotateCameraRight();
    dragX_ += orbitDragPixels;
  }
}

// The wheel moves the camera along its view, no further than the limits; its facing, and
// with it the quadrant every move and spawn reads, stays as it is.
void DesktopControls::zoomByWheel() {
  const float notches = runtime().input().wheel();
  if (notches == 0 || !std::isfinite(notches)) return;
  Object* cam = runtime().findWithTag(tags::kMainCamera);
  if (!cam) return;
  const float want = std::clamp(zoom_ + notches * zoomStep, -zoomOut, zoomIn);
  cam->setPosition(cam->position() + cam->forward() * (want - zoom_));
  zoom_ = want;
}

std::array<int, DesktopControls::kRecent> DesktopControls::recentKinds() const {
  std::array<int, kRecent> out{};
  std::size_t n = 0;
  for (int k : recent_) out[n++] = k;
  for (int k = 1; n < out.size(); ++k)
    if (std::find(recent_.begin(), recent_.end(), k) == recent_.end()) out[n++] = k;
  return out;
}

void DesktopControls::noteSpawn(int kind) {
  recent_.erase(std::remove(recent_.begin(), recent_.end(), kind), recent_.end());
  recent_.insert(recent_.begin(), kind);
  if (recent_.size() > std::size_t(kRecent)) recent_.resize(kRecent);
}

void noteSpawnedKind(Object& manager, int kind) {
  if (DesktopControls* d = manager.get<DesktopControls>()) d->noteSpawn(kind);
}

void registerDesktopControlsOperations(Operations& ops) {
  ops.add<DesktopControls>("ShowHelp", &DesktopControls::ShowHelp);
}

}  // namespace tess
