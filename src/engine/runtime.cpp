#include "engine/runtime.h"

#include <algorithm>
#include <exception>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace tess {

namespace {

constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxFixedStepsPerFrame = 50;

// Hooks run inside a guard: one failing component must not take the game down.
template <class F>
void guarded(Runtime& rt, Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    rt.log().write(std::string(c.typeName()) + "." + hook + " failed: " + e.what());
  } catch (...) {
    rt.log().write(std::string(c.typeName()) + "." + hook + " failed");
  }
}

}  // namespace

Runtime::Runtime(RuntimeConfig config)
    : settings_(config.settings ? std::move(config.settings) : openMemorySettings()),
      audio_(config.audio ? config.audio : std::make_shared<RecordingAudioDevice>()),
      physics_(std::make_unique<PhysicsWorld>()),
      random_(config.randomSeed ? config.randomSeed : std::random_device{}()),
      screenW_(config.screenWidth),
      screenH_(config.screenHeight) {
  log_.mirrorToStderr(config.logToStderr);
  services_ = std::move(config.services);
  fillMissingServices(services_);
}

Runtime::~Runtime() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  // Components may reach the runtime while they go.
  for (auto& o : objects_) o->removed_ = true;
  tagged_.clear();
  objects_.clear();
  templates_.clear();
}

// ---------------------------------------------------------------- frames

void Runtime::frame(float dt, const std::function<void()>& draw) {
  inFrame_ = true;
  dt_ = dt;
  time_ += dt;
  input_.beginFrame();

  fixedAccum_ += dt;
  int steps = 0;
  while (fixedAccum_ + kTimeEpsilon >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
    fixedAccum_ -= kFixedStep;
    fixedStep();
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccum_ = 0;  // a stall: drop the backlog

  dispatchPointers();
  runStarts();
  forEachComponent([&](Component& c) { guarded(*this, c, "update", [&] { c.onUpdate(); }); });
  runTimers();
  resumeRoutines(false);
  forEachComponent([&](Component& c) { guarded(*this, c, "lateUpdate", [&] { c.onLateUpdate(); }); });

  if (draw) draw();

  resumeRoutines(true);
  flushDestroys();
  if (!pendingScene_.empty()) {
    std::string name = std::exchange(pendingScene_, {});
    doLoadScene(name);
  }
  ++frameCount_;
  inFrame_ = false;
}

template <class F>
void Runtime::forEachComponent(F&& f) {
  // Objects and components created during the pass are visited too, but only once started.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    std::shared_ptr<Object> o = objects_[i];
    if (o->removed_ || !o->activeInHierarchy()) continue;
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      if (c.started_) f(c);
      if (o->removed_) break;
    }
  }
}

void Runtime::fixedStep() {
  inFixedStep_ = true;
  forEachComponent(
      [&](Component& c) { guarded(*this, c, "fixedUpdate", [&] { c.onFixedUpdate(); }); });
  syncBodiesToPhysics();
  physics_->step(kFixedStep);
  syncBodiesFromPhysics();
  dispatchContacts();
  inFixedStep_ = false;
}

void Runtime::syncBodiesToPhysics() {
  registerPendingBodies();
  for (auto& [id, body] : bodies_) {
    Object& o = body->object();
    std::uint64_t v = o.poseVersion();
    if (v != body->syncedVersion_) {
      physics_->setPose(id, o.position(), o.rotation());
      body->syncedVersion_ = v;
    }
  }
}

void Runtime::syncBodiesFromPhysics() {
  for (BodyId id : physics_->movedBodies()) {
    auto it = bodies_.find(id);
    if (it == bodies_.end()) continue;
    Object& o = it->second->object();
    if (o.parent()) continue;  // bodies are expected on root objects
    o.setWorldPoseFromPhysics(physics_->position(id), physics_->rotation(id));
  }
}

void Runtime::dispatchContacts() {
  for (const ContactStart& c : physics_->takeContactStarts()) {
    auto a = bodies_.find(c.a), b = bodies_.find(c.b);
    if (a == bodies_.end() || b == bodies_.end()) continue;
    Handle ha(&a->second->object()), hb(&b->second->object());
    auto deliver = [&](Handle receiver, Handle other, Vec3 normal) {
      Object* r = receiver.get();
      Object* ot = other.get();
      if (!r || !ot) return;
      Contact contact{ot, c.point, normal};
      for (std::size_t k = 0; k < r->components_.size(); ++k) {
        Component& comp = *r->components_[k];
        if (!comp.created_) continue;
        guarded(*this, comp, "contactStart", [&] { comp.onContactStart(contact); });
        if (!receiver.get() || !other.get()) return;
      }
    };
    deliver(ha, hb, c.normalOnA);
    deliver(hb, ha, -c.normalOnA);
  }
}

// ---------------------------------------------------------------- pointers

Object* Runtime::pick(Vec2 screen) const {
  registerPendingBodies();
  Camera* cam = mainCamera();
  if (!cam) return nullptr;
  Ray ray = cam->screenRay(screen);
  auto hit = physics_->rayCast(ray.origin, ray.origin + ray.direction * cam->farPlane, [this](BodyId id) {
    auto it = bodies_.find(id);
    return it != bodies_.end() && it->second->pickable;
  });
  if (!hit) return nullptr;
  auto it = bodies_.find(hit->body);
  if (it == bodies_.end()) return nullptr;
  Object& o = it->second->object();
  return o.activeInHierarchy() ? &o : nullptr;
}

namespace {
bool handlesPointer(const Object& o) {
  for (auto& c : o.components())
    if (dynamic_cast<const Button*>(c.get()) || c->wantsPointer()) return true;
  return false;
}
}  // namespace

void Runtime::dispatchPointers() {
  for (const PointerChange& ch : input_.pointerChanges()) {
    PointerEvent ev{ch.pointer, ch.position};
    if (ch.down) {
      // A press on a body first, then the UI: both hear the same press.
      if (Object* hit = pick(ch.position)) {
        pressedBodies_[ch.pointer] = hit;
        Handle h(hit);
        for (std::size_t k = 0; h.get() && k < hit->components_.size(); ++k) {
          Component& c = *hit->components_[k];
          if (c.created_) guarded(*this, c, "press", [&] { c.onPress(); });
        }
      }
      auto hits = uiRaycast(ch.position);
      Object* target = nullptr;
      if (!hits.empty())
        for (Object* o = hits.front(); o; o = o->parent())
          if (handlesPointer(*o)) {
            target = o;
            break;
          }
      selectedUI_ = Handle();
      if (target) {
        pressedUI_[ch.pointer] = target;
        if (Button* b = target->get<Button>()) {
          selectedUI_ = target;
          if (b->interactable) b->pressedBy_ = ch.pointer;
        }
        Handle h(target);
        for (std::size_t k = 0; h.get() && k < target->components_.size(); ++k) {
          Component& c = *target->components_[k];
          if (c.created_) guarded(*this, c, "pointerDown", [&] { c.onPointerDown(ev); });
        }
      }
    } else {
      if (auto it = pressedUI_.find(ch.pointer); it != pressedUI_.end()) {
        Handle h = it->second;
        pressedUI_.erase(it);
        if (Object* target = h.get()) {
          for (std::size_t k = 0; h.get() && k < target->components_.size(); ++k) {
            Component& c = *target->components_[k];
            if (c.created_) guarded(*this, c, "pointerUp", [&] { c.onPointerUp(ev); });
          }
          Button* b = h.get() ? target->get<Button>() : nullptr;
          if (b && b->pressedBy_ == ch.pointer) {
            b->pressedBy_ = -1;
            auto hits = uiRaycast(ch.position);
            bool over = false;
            if (!hits.empty())
              for (Object* o = hits.front(); o; o = o->parent())
                if (handlesPointer(*o)) {
                  over = (o == target);
                  break;
                }
            if (over && b->interactable && target->activeInHierarchy()) {
              try {
                b->click();
              } catch (const std::exception& e) {
                log_.write(std::string("Button click failed: ") + e.what());
              }
            }
          }
        }
      }
      if (auto it = pressedBodies_.find(ch.pointer); it != pressedBodies_.end()) {
        Handle h = it->second;
        pressedBodies_.erase(it);
        if (Object* o = h.get())
          for (std::size_t k = 0; h.get() && k < o->components_.size(); ++k) {
            Component& c = *o->components_[k];
            if (c.created_) guarded(*this, c, "release", [&] { c.onRelease(); });
          }
      }
    }
  }
}

// ---------------------------------------------------------------- creation and start

void Runtime::wakeComponent(Component& c) {
  if (buildingDepth_ > 0) {
    pendingCreates_.push_back(&c);
    return;
  }
  if (c.created_ || !c.object().activeInHierarchy() || c.object().removed_) return;
  c.created_ = true;
  pendingStarts_.push_back(&c);
  guarded(*this, c, "create", [&] { c.onCreate(); });
}

void Runtime::flushCreates() {
  auto list = std::move(pendingCreates_);
  pendingCreates_.clear();
  std::vector<Handle> owners;
  owners.reserve(list.size());
  for (Component* c : list) owners.emplace_back(&c->object());
  for (std::size_t i = 0; i < list.size(); ++i)
    if (owners[i].get()) wakeComponent(*list[i]);
}

void Runtime::activationChanged(Object& o) {
  if (!o.activeInHierarchy()) return;
  // Components that were created inactive wake on their first activation.
  std::vector<Object*> stack{&o};
  while (!stack.empty()) {
    Object* cur = stack.back();
    stack.pop_back();
    if (!cur->active_) continue;
    for (std::size_t k = 0; k < cur->components_.size(); ++k)
      if (!cur->components_[k]->created_) wakeComponent(*cur->components_[k]);
    for (Object* ch : cur->children_) stack.push_back(ch);
  }
}

void Runtime::runStarts() {
  auto list = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (auto& ref : list) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    if (!c->object().activeInHierarchy()) {
      pendingStarts_.push_back(ref);  // starts when its object is first active in a frame
      continue;
    }
    c->started_ = true;
    guarded(*this, *c, "start", [&] { c->onStart(); });
  }
}

// ---------------------------------------------------------------- timers and routines

TimerId Runtime::addTimer(Component* owner, double first, double period, std::function<void()> fn) {
  TimerId id = nextTimerId_++;
  Timer t;
  t.owner = owner;
  t.start = time_;
  t.first = first;
  t.period = period;
  t.fn = std::move(fn);
  timerQueue_.insert({t.due(), id});
  timers_.emplace(id, std::move(t));
  return id;
}

void Runtime::cancelTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  timerQueue_.erase({it->second.due(), id});
  timers_.erase(it);
}

void Runtime::runTimers() {
  while (!timerQueue_.empty() && timerQueue_.begin()->first <= time_ + kTimeEpsilon) {
    auto [due, id] = *timerQueue_.begin();
    timerQueue_.erase(timerQueue_.begin());
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;
    Timer& t = it->second;
    Component* owner = t.owner.get();
    if (!owner) {
      timers_.erase(it);
      continue;
    }
    std::function<void()> fn = t.fn;
    if (t.period > 0) {
      ++t.ticks;
      timerQueue_.insert({t.due(), id});
    } else {
      timers_.erase(it);
    }
    guarded(*this, *owner, "timer", [&] { fn(); });
  }
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::Seconds;
  p.resumeAt = p.runtime->time() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.frame = p.runtime->frameCount();
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = WaitKind::EndOfFrame;
  p.frame = p.runtime->frameCount();
}

void Runtime::startRoutine(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  h.promise().runtime = this;
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = owner;
  entry->handle = h;
  h.resume();  // runs until its first wait
  if (h.done()) {
    if (h.promise().failure) {
      try {
        std::rethrow_exception(h.promise().failure);
      } catch (const std::exception& e) {
        log_.write(std::string("Routine failed: ") + e.what());
      } catch (...) {
        log_.write("Routine failed");
      }
    }
    h.destroy();
    return;
  }
  routines_.push_back(std::move(entry));
}

void Runtime::resumeRoutines(bool endOfFrame) {
  // Routines started while resuming wait for the next pass.
  std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.handle) continue;
    if (!e.owner.get()) {
      e.handle.destroy();
      e.handle = {};
      continue;
    }
    auto& p = e.handle.promise();
    bool due = false;
    switch (p.wait) {
      case WaitKind::Seconds: due = !endOfFrame && time_ + kTimeEpsilon >= p.resumeAt; break;
      case WaitKind::NextFrame: due = !endOfFrame && frameCount_ > p.frame; break;
      case WaitKind::EndOfFrame: due = endOfFrame; break;
      case WaitKind::None: due = !endOfFrame; break;
    }
    if (!due) continue;
    p.wait = WaitKind::None;
    e.handle.resume();
    if (e.handle.done()) {
      if (p.failure) {
        try {
          std::rethrow_exception(p.failure);
        } catch (const std::exception& ex) {
          log_.write(std::string("Routine failed: ") + ex.what());
        } catch (...) {
          log_.write("Routine failed");
        }
      }
      e.handle.destroy();
      e.handle = {};
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& e) { return !e->handle; }),
                  routines_.end());
}

// ---------------------------------------------------------------- destroying

void Runtime::requestDestroy(Object& o) {
  if (o.destroyRequested_ || o.removed_) return;
  o.destroyRequested_ = true;
  pendingDestroys_.emplace_back(&o);
}

void Runtime::flushDestroys() {
  auto list = std::move(pendingDestroys_);
  pendingDestroys_.clear();
  for (Handle& h : list)
    if (Object* o = h.get()) removeObject(*o);
  dropRemoved();
}

// One pass for a whole batch: erasing each removed object on its own is quadratic when a
// scene of many thousands of bricks goes.
void Runtime::dropRemoved() {
  std::erase_if(objects_, [](const std::shared_ptr<Object>& o) { return o->removed_; });
}

void Runtime::removeObject(Object& o) {
  if (o.removed_) return;
  auto keep = o.shared_from_this();
  // Children go first, each with its hooks.
  auto children = o.children_;
  for (Object* c : children) removeObject(*c);
  for (auto& c : o.components_)
    if (c->created_) guarded(*this, *c, "destroy", [&] { c->onDestroy(); });
  o.removed_ = true;
  if (!o.isTemplate_) untag(o, o.tag_);
  if (o.parent_) {
    auto& sib = o.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
    o.parent_ = nullptr;
  }
  // The scene's list lets go of it in dropRemoved, after the batch.
  if (o.isTemplate_) std::erase(templates_, keep);
}

void Runtime::onBodyCreated(Body& b) {
  // Settings made right after adding the component (static, mass, boxes) still count.
  pendingBodies_.emplace_back(&b);
}

void Runtime::registerPendingBodies() const {
  auto list = std::move(pendingBodies_);
  pendingBodies_.clear();
  for (auto& ref : list)
    if (Body* b = ref.get(); b && !b->object().removed_) const_cast<Runtime*>(this)->registerBody(*b);
}

void Runtime::registerBody(Body& b) {
  if (b.id_ != kNoBody) return;
  Object& o = b.object();
  BodyDef def;
  def.boxes = b.boxes;
  if (def.boxes.empty()) {
    Aabb local{Vec3(-0.5f), Vec3(0.5f)};
    if (auto* r = o.get<Renderer>(); r && r->mesh != kNoMesh) local = meshes_.bounds(r->mesh);
    def.boxes.push_back({local.center(), local.size() * 0.5f});
  }
  def.mass = b.mass;
  def.kinematic = b.kinematic_;
  def.isStatic = b.isStatic;
  def.lockRotation = b.freezeRotation;
  def.lockHorizontal = b.freezeHorizontal;
  def.position = o.position();
  def.rotation = o.rotation();
  b.id_ = physics_->add(def);
  b.syncedVersion_ = o.poseVersion();
  bodies_[b.id_] = &b;
}

void Runtime::onBodyDestroyed(Body& b) {
  if (b.id_ == kNoBody) return;
  physics_->remove(b.id_);
  bodies_.erase(b.id_);
  b.id_ = kNoBody;
}

// ---------------------------------------------------------------- scenes

void Runtime::registerScene(const std::string& name, SceneBuilder builder) {
  scenes_[name] = std::move(builder);
}

void Runtime::loadScene(const std::string& name) {
  if (inFrame_)
    pendingScene_ = name;
  else
    doLoadScene(name);
}

void Runtime::loadSceneNow(const std::string& name) { doLoadScene(name); }

void Runtime::keepAlive(Object& o) {
  Object* root = &o;
  while (root->parent_) root = root->parent_;
  root->keepAlive_ = true;
}

void Runtime::doLoadScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log_.write("Scene not found: " + name);
    return;
  }
  std::vector<std::shared_ptr<Object>> roots;
  for (auto& o : objects_)
    if (!o->parent_ && !o->keepAlive_) roots.push_back(o);
  for (auto& r : roots) removeObject(*r);
  dropRemoved();
  pendingDestroys_.clear();
  pressedBodies_.clear();
  pressedUI_.clear();
  selectedUI_ = Handle();
  sceneName_ = name;
  sceneStart_ = time_;
  ++buildingDepth_;
  try {
    it->second(*this);
  } catch (const std::exception& e) {
    log_.write("Scene " + name + " failed to build: " + e.what());
  }
  --buildingDepth_;
  if (buildingDepth_ == 0) flushCreates();
}

// ---------------------------------------------------------------- objects

Object& Runtime::create(const std::string& name, Object* parent) {
  bool asTemplate = parent && parent->isTemplate_;
  auto o = std::make_shared<Object>(*this, name);
  o->id_ = nextObjectId_++;
  o->isTemplate_ = asTemplate;
  (asTemplate ? templates_ : objects_).push_back(o);
  if (!asTemplate) tagged_[o->tag_][o->id_] = o.get();
  if (parent) o->setParent(parent, false);
  return *o;
}

std::vector<Object*> Runtime::all() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->removed_ && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<Object*> Runtime::allIncludingInactive() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->removed_) out.push_back(o.get());
  return out;
}

Object* Runtime::find(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->removed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

Object* Runtime::findWithTag(const std::string& tag) const {
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  for (auto& [id, o] : it->second)
    if (!o->removed_ && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<Object*> Runtime::findAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (auto& [id, o] : it->second)
    if (!o->removed_ && o->activeInHierarchy()) out.push_back(o);
  return out;
}

void Runtime::retagged(Object& o, const std::string& oldTag) {
  untag(o, oldTag);
  tagged_[o.tag_][o.id_] = &o;
}

void Runtime::untag(Object& o, const std::string& tag) {
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return;
  it->second.erase(o.id_);
  if (it->second.empty()) tagged_.erase(it);
}

// ---------------------------------------------------------------- templates and copies

void Runtime::registerTemplate(const std::string& name, TemplateBuilder builder) {
  auto root = std::make_shared<Object>(*this, name);
  root->id_ = nextObjectId_++;
  root->isTemplate_ = true;
  templates_.push_back(root);
  templateByName_[name] = root.get();
  builder(*root);
}

Object* Runtime::templateNamed(const std::string& name) const {
  auto it = templateByName_.find(name);
  return it == templateByName_.end() ? nullptr : it->second;
}

std::vector<std::string> Runtime::templateNames() const {
  std::vector<std::string> out;
  for (auto& [n, _] : templateByName_) out.push_back(n);
  return out;
}

Object& Runtime::copyHierarchy(const Object& src, Object* parent, bool asTemplate) {
  auto o = std::make_shared<Object>(*this, src.name_);
  o->id_ = nextObjectId_++;
  o->isTemplate_ = asTemplate;
  o->tag_ = src.tag_;
  o->active_ = src.active_;
  o->localPosition_ = src.localPosition_;
  o->localRotation_ = src.localRotation_;
  o->localScale_ = src.localScale_;
  (asTemplate ? templates_ : objects_).push_back(o);
  if (!asTemplate) tagged_[o->tag_][o->id_] = o.get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o.get());
  }
  for (auto& c : src.components_) o->attach(c->clone());
  for (Object* ch : src.children_) copyHierarchy(*ch, o.get(), asTemplate);
  return *o;
}

Object& Runtime::instantiate(const Object& source, Vec3 position, Quat rotation) {
  ++buildingDepth_;
  Object& o = copyHierarchy(source, nullptr, false);
  o.setName(source.name() + "(Clone)");
  o.setPosition(position);
  o.setRotation(rotation);
  --buildingDepth_;
  if (buildingDepth_ == 0) flushCreates();
  return o;
}

Object& Runtime::instantiate(const Object& source) {
  return instantiate(source, source.position(), source.rotation());
}

// ---------------------------------------------------------------- screen, camera, UI

void Runtime::setScreenSize(int w, int h) {
  screenW_ = std::max(1, w);
  screenH_ = std::max(1, h);
}

Camera* Runtime::mainCamera() const {
  if (Object* o = findWithTag("MainCamera"))
    if (Camera* c = o->get<Camera>()) return c;
  return findComponent<Camera>();
}

float Runtime::canvasScale() const {
  return std::min(float(screenW_) / kCanvasWidth, float(screenH_) / kCanvasHeight);
}

namespace {
// Canvas-space rectangle (y up, origin bottom-left of the canvas).
struct CanvasRect {
  float x, y, w, h;
};

CanvasRect canvasRectOf(const Object& o, float canvasW, float canvasH) {
  const UIRect* r = o.get<UIRect>();
  if (!r || o.get<Canvas>() || !o.parent()) return {0, 0, canvasW, canvasH};
  CanvasRect p = canvasRectOf(*o.parent(), canvasW, canvasH);
  float sx0 = p.x + r->anchorMin.x * p.w, sx1 = p.x + r->anchorMax.x * p.w;
  float sy0 = p.y + r->anchorMin.y * p.h, sy1 = p.y + r->anchorMax.y * p.h;
  float w = (sx1 - sx0) + r->size.x, h = (sy1 - sy0) + r->size.y;
  Vec3 lp = o.localPosition();
  float px = sx0 + (sx1 - sx0) * r->pivot.x + lp.x;
  float py = sy0 + (sy1 - sy0) * r->pivot.y + lp.y;
  return {px - r->pivot.x * w, py - r->pivot.y * h, w, h};
}
}  // namespace

Rect Runtime::screenRect(const Object& o) const {
  if (!o.get<UIRect>() && !o.get<Canvas>()) return {};
  float s = canvasScale();
  float cw = float(screenW_) / s, ch = float(screenH_) / s;
  CanvasRect c = canvasRectOf(o, cw, ch);
  return {c.x * s, float(screenH_) - (c.y + c.h) * s, c.w * s, c.h * s};
}

void Runtime::collectUI(std::vector<Object*>& out) const {
  std::vector<Object*> canvases;
  for (auto& o : objects_)
    if (!o->removed_ && o->get<Canvas>() && o->activeInHierarchy()) canvases.push_back(o.get());
  std::stable_sort(canvases.begin(), canvases.end(), [](Object* a, Object* b) {
    return a->get<Canvas>()->sortOrder < b->get<Canvas>()->sortOrder;
  });
  for (Object* c : canvases) {
    std::vector<Object*> stack{c};
    while (!stack.empty()) {
      Object* cur = stack.back();
      stack.pop_back();
      if (!cur->active_) continue;
      if (cur != c && cur->get<Canvas>()) continue;  // a nested canvas draws in its own turn
      out.push_back(cur);
      for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it) stack.push_back(*it);
    }
  }
}

namespace {
// The rects of ancestors that clip their children, innermost first.
template <class RectOf>
bool insideClips(const Object& o, RectOf&& rectOf, const std::function<bool(const Rect&)>& test) {
  for (const Object* p = o.parent(); p; p = p->parent())
    if (const UIRect* r = p->get<UIRect>(); r && r->clipChildren && !test(rectOf(*p))) return false;
  return true;
}
bool rectInside(const Rect& inner, const Rect& outer) {
  const float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
         inner.y + inner.h <= outer.y + outer.h + e;
}
}  // namespace

std::vector<Object*> Runtime::uiRaycast(Vec2 screen) const {
  std::vector<Object*> order;
  collectUI(order);
  std::vector<Object*> hits;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Object* o = *it;
    const Image* img = o->get<Image>();
    const Text* txt = o->get<Text>();
    bool target = (img && img->raycastTarget) || (txt && txt->raycastTarget);
    if (!target || !screenRect(*o).contains(screen)) continue;
    auto rectOf = [this](const Object& x) { return screenRect(x); };
    if (insideClips(*o, rectOf, [&](const Rect& c) { return c.contains(screen); })) hits.push_back(o);
  }
  return hits;
}

bool Runtime::uiShown(const Object& o) const {
  // Clipped elements show only when whole: partial ones would spill out of their panel.
  Rect rect = screenRect(o);
  auto rectOf = [this](const Object& x) { return screenRect(x); };
  return insideClips(o, rectOf, [&](const Rect& c) { return rectInside(rect, c); });
}

FrameView Runtime::frameView() const {
  FrameView v;
  v.screenWidth = screenW_;
  v.screenHeight = screenH_;
  if (Camera* cam = mainCamera()) {
    v.hasCamera = true;
    v.camera = cam->view();
  }
  for (auto& o : objects_) {
    if (o->removed_ || !o->activeInHierarchy()) continue;
    const Renderer* r = o->get<Renderer>();
    if (!r || !r->visible) continue;
    if (r->backdrop) {
      v.sky = r->color();
      continue;
    }
    if (r->mesh == kNoMesh) continue;
    v.items.push_back({r->mesh, o->worldMatrix(), r->color()});
  }
  std::vector<Object*> ui;
  collectUI(ui);
  for (Object* o : ui) {
    if (!uiShown(*o)) continue;
    Rect rect = screenRect(*o);
    if (const Image* img = o->get<Image>()) {
      UIDraw d;
      d.kind = UIDraw::Kind::Panel;
      d.rect = rect;
      d.color = img->color;
      d.cornerRadius = img->cornerRadius * canvasScale();
      d.icon = img->icon;
      d.picture = img->picture;
      if (const Button* b = o->get<Button>()) d.pressed = b->pressed();
      v.ui.push_back(std::move(d));
    }
    if (const Text* t = o->get<Text>()) {
      UIDraw d;
      d.kind = UIDraw::Kind::Text;
      d.rect = rect;
      d.color = t->color;
      d.text = t->text;
      d.fontSize = t->fontSize * canvasScale();
      d.align = t->align;
      v.ui.push_back(std::move(d));
    }
  }
  return v;
}

}  // namespace tess
