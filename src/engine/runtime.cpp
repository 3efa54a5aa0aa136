// The runtime's face: the frame loop, and the public calls, each handed to its room
// (detail/runtime_core.h).
#include "engine/runtime.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/detail/runtime_core.h"
#include "engine/detail/ui_layout.h"
#include "engine/tags.h"

namespace tess {

namespace detail {

// At 0.02 s a step, 50 steps let one frame simulate at most one second of physics.
constexpr int kMaxFixedStepsPerFrame = 50;

RuntimeCore& coreOf(Runtime& rt) { return *rt.core_; }

// Takes the config by reference and moves the settings and services out of it, so the caller's
// config is spent afterwards. A seed of 0 draws one from the random device, so such runs differ
// from each other.
RuntimeCore::RuntimeCore(Runtime& runtime, RuntimeConfig& config)
    : rt(runtime),
      settings(config.settings ? std::move(config.settings) : openMemorySettings()),
      audio(config.audio ? config.audio : std::make_shared<RecordingAudioDevice>()),
      services(std::move(config.services)),
      physics(std::make_unique<PhysicsWorld>()),
      random(config.randomSeed ? config.randomSeed : std::random_device{}()),
      screenW(config.screenWidth),
      screenH(config.screenHeight),
      scheduler(runtime, log),
      bodies(*this),
      pointers(*this) {
  log.mirrorToStderr(config.logToStderr);
  fillMissingServices(services);
}

RuntimeCore::~RuntimeCore() {
  // Timers and routines go first, while the objects they may refer to still exist.
  scheduler.clear();
  // Components may reach the runtime while they go.
  index.clear();
}

void RuntimeCore::fixedStep() {
  inFixedStep = true;
  // Hooks run before the sync, so a body they move enters this same step at its new place.
  hookPass(index.fixedUpdate, Component::kFixedUpdateHook, "fixedUpdate",
           &Component::onFixedUpdate);
  bodies.syncToPhysics();
  physics->step(kFixedStep);
  bodies.syncFromPhysics();
  // Contacts go out after the results are copied back, so their receivers see positions from after
  // the step, and inFixedStep still reads true for them.
  bodies.dispatchContacts();
  inFixedStep = false;
}

}  // namespace detail

// The core is built before core_ is set, so nothing in its constructor may call back into the
// runtime.
Runtime::Runtime(RuntimeConfig config)
    : core_(std::make_unique<detail::RuntimeCore>(*this, config)) {}

// Defaulted here because the unique_ptr needs the complete RuntimeCore to delete it; the header
// only declares that type.
Runtime::~Runtime() = default;

void Runtime::frame(float dt, const std::function<void()>& draw) {
  detail::RuntimeCore& c = *core_;
  c.inFrame = true;
  c.dt = dt;
  c.time += dt;
  c.input.beginFrame();

  // Time short of a whole step carries over: a dt of 0.05 runs two steps and leaves 0.01, so
  // another 0.05 makes 0.06 and runs three. The epsilon keeps float rounding from putting off a
  // step that is due.
  c.fixedAccum += dt;
  int steps = 0;
  while (c.fixedAccum + detail::kTimeEpsilon >= kFixedStep &&
         steps < detail::kMaxFixedStepsPerFrame) {
    c.fixedAccum -= kFixedStep;
    c.fixedStep();
    ++steps;
  }
  // With a dt of 3, 50 steps cover one second and the other two are dropped, though time() still
  // advances by all three.
  if (steps == detail::kMaxFixedStepsPerFrame) c.fixedAccum = 0;  // a stall: drop the backlog

  c.pointers.dispatch();
  c.runStarts();
  c.hookPass(c.index.update, Component::kUpdateHook, "update", &Component::onUpdate);
  c.scheduler.runTimers(c.time);
  // The flag picks the waits to serve: false here, true after drawing for those on the end of the
  // frame.
  c.scheduler.resumeRoutines(false, c.time, c.frameCount);
  c.hookPass(c.index.lateUpdate, Component::kLateUpdateHook, "lateUpdate",
             &Component::onLateUpdate);

  if (draw) draw();

  c.scheduler.resumeRoutines(true, c.time, c.frameCount);
  c.flushDestroys();
  if (!c.pendingScene.empty()) {
    // The name is taken out before loading, so a load requested while the new scene is built stays
    // pending instead of being wiped.
    std::string name = std::exchange(c.pendingScene, {});
    c.loadScene(name);
  }
  // Raised last, so every phase of a frame sees the same number.
  ++c.frameCount;
  c.inFrame = false;
}

double Runtime::time() const { return core_->time; }
double Runtime::sceneTime() const { return core_->time - core_->sceneStart; }
float Runtime::deltaTime() const { return core_->dt; }
unsigned long long Runtime::frameCount() const { return core_->frameCount; }
bool Runtime::inFixedStep() const { return core_->inFixedStep; }
void Runtime::queueCall(std::function<void()> fn) { core_->pointers.queueCall(std::move(fn)); }

// ---------------------------------------------------------------- objects

Object& Runtime::create(const std::string& name, Object* parent) {
  // A child made under a template becomes part of that template; without a parent the object is an
  // ordinary one.
  return core_->newObject(name, parent, parent && parent->isTemplate());
}

std::vector<Object*> Runtime::all() const { return core_->index.all(false); }
std::vector<Object*> Runtime::allIncludingInactive() const { return core_->index.all(true); }
Object* Runtime::find(const std::string& name) const { return core_->index.firstNamed(name); }
Object* Runtime::findWithTag(const std::string& tag) const { return core_->index.firstTagged(tag); }
std::vector<Object*> Runtime::findAllWithTag(const std::string& tag) const {
  return core_->index.allTagged(tag);
}
Component* Runtime::findComponent(std::type_index type) const {
  return core_->index.firstOfType(type);
}
Component* Runtime::findComponentNamed(std::string_view type) const {
  return core_->index.firstOfTypeNamed(type);
}
std::size_t Runtime::objectCount() const { return core_->index.size(); }

// ---------------------------------------------------------------- services

Settings& Runtime::settings() { return *core_->settings; }
Log& Runtime::log() { return core_->log; }
Random& Runtime::random() { return core_->random; }
Input& Runtime::input() { return core_->input; }
const Input& Runtime::input() const { return core_->input; }
AudioDevice& Runtime::audio() { return *core_->audio; }
Services& Runtime::services() { return core_->services; }
MeshLibrary& Runtime::meshes() { return core_->meshes; }
const MeshLibrary& Runtime::meshes() const { return core_->meshes; }
PhysicsWorld& Runtime::physics() { return *core_->physics; }

void Runtime::setScreenSize(int w, int h) {
  // Sizes are held to at least 1, so 0 by -5 is stored as 1 by 1 and dividing by them stays
  // defined.
  core_->screenW = std::max(1, w);
  core_->screenH = std::max(1, h);
}
int Runtime::screenWidth() const { return core_->screenW; }
int Runtime::screenHeight() const { return core_->screenH; }
void Runtime::setTargetFrameRate(int fps) { core_->targetFps = fps; }
int Runtime::targetFrameRate() const { return core_->targetFps; }
// Only sets a flag; frame() doesn't look at it, so whoever drives the loop must check
// quitRequested().
void Runtime::requestQuit() { core_->quit = true; }
bool Runtime::quitRequested() const { return core_->quit; }
void Runtime::collectGarbage() { ++core_->gcRequests; }
int Runtime::garbageCollections() const { return core_->gcRequests; }

// ---------------------------------------------------------------- camera and UI

Camera* Runtime::mainCamera() const {
  // Only the first object with the tag is tried. If it has no Camera, the first active Camera of
  // any object is used, and null comes back when there is none.
  if (Object* o = findWithTag(tags::kMainCamera))
    if (Camera* c = o->get<Camera>()) return c;
  return findComponent<Camera>();
}

std::vector<Object*> Runtime::uiRaycast(Vec2 screen) const {
  return detail::uiRaycast(*core_, screen);
}
Rect Runtime::screenRect(const Object& o) const { return detail::uiScreenRect(*core_, o); }
bool Runtime::uiShown(const Object& o) const { return detail::uiShown(*core_, o); }
float Runtime::canvasScale() const { return detail::uiCanvasScale(*core_); }
Object* Runtime::selectedUI() const { return core_->pointers.selectedUI.get(); }
void Runtime::setSelectedUI(Object* o) { core_->pointers.selectedUI = o; }

}  // namespace tess
