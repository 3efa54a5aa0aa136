// The runtime: owns the scene's objects and runs the frame loop. One thread.
//
// Each frame, in this order:
//  1. queued input becomes this frame's input;
//  2. fixed steps due (0.02 s each): fixed-step hooks, one physics step, contact starts;
//  3. pointer events: presses on bodies (ray pick from the main camera) and their
//     releases; UI pointer down/up and button clicks on the topmost UI element;
//  4. start hooks of components created since the last frame (creation order), update
//     hooks, due timers, due routines;
//  5. after-update hooks;
//  6. drawing (the caller's draw function, windowed only);
//  7. routines waiting for the end of the frame, pending destroys, a requested scene load.
//
// Lookups by tag and name see active objects only, in creation order. Destroyed objects
// are found until the end of the frame. Scene loads keep objects marked keep-alive.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/mesh.h"
#include "engine/object.h"
#include "engine/physics_world.h"
#include "engine/random.h"
#include "engine/render_view.h"
#include "engine/services.h"
#include "engine/settings.h"

namespace tess {

class Body;
class Camera;
class Button;

inline constexpr float kFixedStep = 0.02f;

struct RuntimeConfig {
  std::unique_ptr<Settings> settings;    // default: a memory store
  std::shared_ptr<AudioDevice> audio;    // default: a recording null device
  int screenWidth = 1280;
  int screenHeight = 720;
  std::uint32_t randomSeed = 0;          // 0: from the device
  bool logToStderr = false;              // mirror the log (the windowed game)
  Services services;                     // empty ones get their recording versions
};

class Runtime {
 public:
  explicit Runtime(RuntimeConfig config = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- Frames ---
  void frame(float dt, const std::function<void()>& draw = {});
  double time() const { return time_; }            // seconds since the runtime began
  double sceneTime() const { return time_ - sceneStart_; }
  float deltaTime() const { return dt_; }
  unsigned long long frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // --- Scenes ---
  using SceneBuilder = std::function<void(Runtime&)>;
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
  void loadScene(const std::string& name);     // at the end of the frame
  void loadSceneNow(const std::string& name);  // outside a frame (start-up, tests)
  const std::string& sceneName() const { return sceneName_; }
  void keepAlive(Object& o);                   // survives scene loads (root objects)

  // --- Objects ---
  Object& create(const std::string& name, Object* parent = nullptr);
  std::vector<Object*> all() const;  // active objects, creation order
  std::vector<Object*> allIncludingInactive() const;
  Object* find(const std::string& name) const;
  Object* findWithTag(const std::string& tag) const;
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  template <class T>
  T* findComponent() const {  // first active component of a type
    for (Object* o : all())
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  std::size_t objectCount() const { return objects_.size(); }

  // --- Templates ---
  // Builds a hidden object hierarchy once; instantiate copies it into the scene.
  using TemplateBuilder = std::function<void(Object& root)>;
  void registerTemplate(const std::string& name, TemplateBuilder builder);
  Object* templateNamed(const std::string& name) const;  // null when unknown
  std::vector<std::string> templateNames() const;
  // A copy of a template or a live object, named "<name>(Clone)"; creation hooks run at
  // once, start hooks in the next frame. Copies carry editor values, not run-time state.
  Object& instantiate(const Object& source, Vec3 position, Quat rotation);
  Object& instantiate(const Object& source);

  // --- Services ---
  Settings& settings() { return *settings_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  AudioDevice& audio() { return *audio_; }
  LinkOpener& links() { return *services_.links; }
  MeshLibrary& meshes() { return meshes_; }
  const MeshLibrary& meshes() const { return meshes_; }
  PhysicsWorld& physics() { return *physics_; }
  Services& services() { return services_; }

  void setScreenSize(int w, int h);
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  void setTargetFrameRate(int fps) { targetFps_ = fps; }
  int targetFrameRate() const { return targetFps_; }
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  void collectGarbage() { ++gcRequests_; }
  int garbageCollections() const { return gcRequests_; }

  // --- Camera and UI ---
  Camera* mainCamera() const;  // the active camera tagged "MainCamera", else the first
  // Raycast-target UI elements under a screen point, topmost first.
  std::vector<Object*> uiRaycast(Vec2 screen) const;
  Rect screenRect(const Object& uiElement) const;  // null rect for non-UI objects
  // False when a clipping ancestor hides the element (scrolled out of its panel).
  bool uiShown(const Object& uiElement) const;
  float canvasScale() const;
  Object* selectedUI() const { return selectedUI_.get(); }
  void setSelectedUI(Object* o) { selectedUI_ = o; }

  FrameView frameView() const;

  // --- Internals used by components ---
  TimerId addTimer(Component* owner, double first, double period, std::function<void()> fn);
  void cancelTimer(TimerId id);
  void startRoutine(Component* owner, Routine r);
  void wakeComponent(Component& c);  // creation hook now or when first active
  void onBodyCreated(class Body& b);
  void onBodyDestroyed(class Body& b);
  void requestDestroy(Object& o);
  void activationChanged(Object& o);
  void retagged(Object& o, const std::string& oldTag);

 private:
  struct Timer {
    ComponentRef<Component> owner;
    double start = 0;
    double first = 0;
    double period = -1;  // < 0: one-shot
    long long ticks = 0;
    std::function<void()> fn;
    double due() const { return start + first + double(ticks) * (period > 0 ? period : 0); }
  };
  struct RoutineEntry {
    ComponentRef<Component> owner;
    Routine::Handle handle;
  };

  void fixedStep();
  void syncBodiesToPhysics();
  void registerPendingBodies() const;
  void registerBody(Body& b);
  void syncBodiesFromPhysics();
  void dispatchContacts();
  void dispatchPointers();
  void runStarts();
  void runTimers();
  void resumeRoutines(bool endOfFrame);
  void flushDestroys();
  void removeObject(Object& o);
  void dropRemoved();
  void untag(Object& o, const std::string& tag);
  void doLoadScene(const std::string& name);
  void flushCreates();
  Object& copyHierarchy(const Object& src, Object* parent, bool asTemplate);
  template <class F>
  void forEachComponent(F&& f);
  void collectUI(std::vector<Object*>& out) const;
  Object* pick(Vec2 screen) const;

  std::unique_ptr<Settings> settings_;
  std::shared_ptr<AudioDevice> audio_;
  std::unique_ptr<PhysicsWorld> physics_;
  Services services_;
  Log log_;
  Random random_;
  Input input_;
  MeshLibrary meshes_;

  std::vector<std::shared_ptr<Object>> objects_;    // the scene, creation order
  std::vector<std::shared_ptr<Object>> templates_;  // hidden, never simulated
  std::map<std::string, Object*> templateByName_;
  // Scene objects by tag in creation order (ids grow with creation), so that a tag lookup
  // costs what the tag holds and not the whole scene: a brick looks for "selected" when it
  // is made, and a build of many thousands of bricks would otherwise load in quadratic time.
  std::map<std::string, std::map<std::uint64_t, Object*>, std::less<>> tagged_;
  std::map<std::string, SceneBuilder> scenes_;
  mutable std::map<BodyId, Body*> bodies_;
  mutable std::vector<ComponentRef<Body>> pendingBodies_;  // enter the world at the next step
  std::string sceneName_;
  std::string pendingScene_;
  std::uint64_t nextObjectId_ = 1;

  std::map<TimerId, Timer> timers_;
  std::set<std::pair<double, TimerId>> timerQueue_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<ComponentRef<Component>> pendingStarts_;
  std::vector<Component*> pendingCreates_;
  std::vector<Handle> pendingDestroys_;
  int buildingDepth_ = 0;
  TimerId nextTimerId_ = 1;

  std::map<int, Handle> pressedBodies_;  // pointer -> object pressed on
  std::map<int, Handle> pressedUI_;      // pointer -> UI element pointer-down went to
  Handle selectedUI_;

  double time_ = 0;
  double sceneStart_ = 0;
  double fixedAccum_ = 0;
  float dt_ = 0;
  unsigned long long frameCount_ = 0;
  bool inFixedStep_ = false;
  bool inFrame_ = false;
  int screenW_ = 1280, screenH_ = 720;
  int targetFps_ = 60;
  bool quit_ = false;
  int gcRequests_ = 0;
};

}  // namespace tess
