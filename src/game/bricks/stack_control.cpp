#include "game/bricks/stack_control.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/audio_source.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/fence_hold.h"

namespace tess {

namespace {

constexpr float kFreezePeriod = 2;
// A gap this small between the selected brick's top and a placed brick's bottom lets it
// slide underneath instead of being lifted.
constexpr float kSlideUnderGap = 0.1128f;
constexpr float kSameLevel = 0.05f;  // touching from above still lifts at the same level
constexpr float kFigureExtraLift = 5;
// The orbit centre follows a tapped brick that stands higher than this.
constexpr float kHighBrickBase = 7;
constexpr float kHighBrickLimit = 14;
constexpr float kAboveGroundTile = 8.3f;
constexpr std::size_t kBlockingUiHits = 2;
constexpr const char* kColourPanelTags[] = {"panelcolors", "panelcolorsground", "panelcolorssky"};
constexpr Color kNoColour{0, 0, 0, 0};

const std::string& selectedTag() {
  static const std::string tag = tags::kSelected;
  return tag;
}

// Looks at child 0 alone, so a press recolours the brick and that child but no further children.
Renderer* firstChildRenderer(const Object& o) {
  Object* child = o.child(0);
  return child ? child->get<Renderer>() : nullptr;
}

}  // namespace

void StackControl::onCreate() {
  Runtime& rt = runtime();
  selectedobject = rt.findWithTag(tags::kSelected);
  target = rt.findWithTag(tags::kOrbitTarget);
}

void StackControl::onStart() {
  Object* so = runtime().findWithTag("SoundObject");
  soundobject = so;
  // The freezing timer starts only once the shared source is set up.
  if (!so) return;
  AudioSource* a = so->get<AudioSource>();
  if (!a) a = &so->add<AudioSource>();
  source = a;
  a->clip = sound;
  a->playOnStart = false;

  if (isGroundTile(object().name())) return;
  firstFreezing_ = runtime().time() + kFreezePeriod;
  freezing_ = every(kFreezePeriod, kFreezePeriod, [this] { freezingTick(); });
}

bool StackControl::resting() const {
  return body_ && body_->kinematic() && !object().compareTag(selectedTag());
}

void StackControl::freezingTick() {
  WaitKinet();
  // Frozen and not selected: the next checks would change nothing until something else does.
  if (resting()) {
    cancelTimer(freezing_);
    freezingRests_ = true;
  }
}

void StackControl::resumeFreezing() {
  if (!freezingRests_) return;
  freezingRests_ = false;
  // The next tick of the grid still to come; one due now would have found nothing to do.
  const double now = runtime().time();
  const double ticks = std::floor((now - firstFreezing_) / kFreezePeriod) + 1;
  const double next = firstFreezing_ + std::max(ticks, 0.0) * kFreezePeriod;
  freezing_ = every(float(next - now), kFreezePeriod, [this] { freezingTick(); });
}

void StackControl::warmForTimers() const {
  // The freezing tick reads the body's kind (the object and its tag are warmed already).
  if (body_) {
    // Prefetching is only a hint to the cache and changes no state; the two addresses lie 64 bytes
    // apart.
    const char* at = reinterpret_cast<const char*>(body_);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
  } else {
    Component::warmForTimers();
  }
}

void StackControl::WaitKinet() {
  if (!body_) body_ = object().get<Body>();
  if (!body_) return;
  const bool freeze = !object().compareTag(selectedTag());
  // Frozen, it stays where it is: wholly inside the fences, whatever they saw of it.
  if (freeze && !body_->kinematic()) FenceHold::keepClear(runtime(), object());
  body_->setKinematic(freeze);
}

void StackControl::onContactStart(const Contact& contact) {
  Object& self = object();
  Object* other = contact.other;
  if (isGroundTile(self.name())) return;
  if (!other || !other->compareTag(tags::kSelected)) return;
  const Vec3 here = self.position();
  const Vec3 there = other->position();
  if (contact.normal.y < 0 && std::fabs(there.y - here.y) > kSameLevel) return;

  Renderer* mine = self.get<Renderer>();
  Renderer* theirs = other->get<Renderer>();
  if (!mine || !theirs) return;
  const Aabb myBox = mine->bounds();
  resultsonuc = myBox.min.y - theirs->bounds().max.y;
  if (isOneByOne(other->name()) || isOneByOne(self.name())) extrajump = 1;

  const bool lifts = std::fabs(resultsonuc) >= kSlideUnderGap || extrajump != 0;
  if (!lifts || basildi) return;
  if (theirs->color().near(kMagenta)) return;  // the other is being pressed

  const float height = myBox.size().y;
  float y;
  if (isFigure(other->name())) {
    y = here.y + height + kFigureExtraLift;
  } else if (extrajump != 0) {
    y = here.y + extrajump;
  } else {
    y = here.y + height;
  }
  other->setPosition({there.x, y, there.z});
  extrajump = 0;
}

void StackControl::onPress() {
  basildi = true;
  if (IsPointerOverUIObject()) return;
  Runtime& rt = runtime();
  Object& self = object();
  const Vec3 here = self.position();
  if (isGroundTile(self.name())) {
    if (Object* t = target.get()) t->setPosition({0, here.y + kAboveGroundTile, 0});
    return;
  }
  selectedobject = rt.findWithTag(tags::kSelected);
  if (here.y + kHighBrickBase > kHighBrickLimit) {
    if (Object* t = target.get()) t->setPosition({0, here.y, 0});
  }
  if (Object* previous = selectedobject.get()) previous->setTag(tags::kUntagged);
  self.setTag(tags::kSelected);
  if (Body* body = self.get<Body>()) body->setKinematic(false);
  resumeFreezing();

  Renderer* r = self.get<Renderer>();
  Renderer* child = firstChildRenderer(self);
  if (r) lastitemcolor = r->color();
  if (child) lastchildcolor = child->color();
  if (r) r->setColor(kMagenta);
  if (child) child->setColor(kMagenta);
  PlaySound();
}

void StackControl::onRelease() {
  basildi = false;
  // A saved colour near transparent black counts as nothing to restore.
  if (lastitemcolor.near(kNoColour) || isGroundTile(object().name())) return;
  if (Renderer* r = object().get<Renderer>()) r->setColor(lastitemcolor);
  if (Renderer* child = firstChildRenderer(object())) child->setColor(lastchildcolor);
}

bool StackControl::IsPointerOverUIObject() {
  try {
    Runtime& rt = runtime();
    const std::vector<Object*> results = rt.uiRaycast(rt.input().lastPointerPosition());
    // An active colour panel blocks brick taps wherever the pointer is, even outside the panel.
    for (const char* tag : kColourPanelTags) {
      Object* panel = rt.findWithTag(tag);
      if (panel && panel->activeInHierarchy()) return true;
    }
    // The build scene's UI layering puts exactly two elements over the places that must
    // keep taps off the bricks.
    return results.size() == kBlockingUiHits;
  } catch (const std::exception& e) {
    runtime().log().write(e.what());
    return false;
  }
}

void StackControl::PlaySound() {
  try {
    AudioSource* a = source.get();
    // Thrown and caught here, so a missing source ends as a log line and the press still
    // completes.
    if (!a) throw std::runtime_error("no shared audio source");
    a->playOneShot(sound, 1);
  } catch (const std::exception& e) {
    runtime().log().write(std::string("PlaySound Hatası: ") + e.what());
  }
}

}  // namespace tess
