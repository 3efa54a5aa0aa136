// The runtime: owns the scene's objects and runs the frame loop. One thread.
//
// Each frame, in this order:
//  1. queued input becomes this frame's input;
//  2. fixed steps due (0.02 s each): fixed-step hooks, one physics step, contact starts;
//  3. pointer events: presses on bodies (ray pick from the main camera) and their
//     releases; UI pointer down/up and button clicks on the topmost UI element; then the
//     calls queued with queueCall, in order;
//  4. start hooks of components created since the last frame (creation order), update
//     hooks, due timers, due routines;
//  5. after-update hooks;
//  6. drawing (the caller's draw function, windowed only);
//  7. routines waiting for the end of the frame, pending destroys, a requested scene load.
//
// Promises:
// - Lookups by tag, name and type see active objects only, first in creation order. They
//   are kept in indexes, so they cost what they find, not what the scene holds.
// - Destroyed objects are found until the end of the frame.
// - Scene loads keep objects marked keep-alive and remove the rest in one sweep.
// - A hook pass visits only components that have that hook; a timer not due costs nothing;
//   bodies are synced to physics only when their object moved.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/audio_device.h"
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

class Camera;

namespace detail {
struct RuntimeCore;
RuntimeCore& coreOf(Runtime& rt);  // the engine's own units reach the internals here
}  // namespace detail

inline constexpr float kFixedStep = 0.02f;

struct RuntimeConfig {
  std::unique_ptr<Settings> settings;  // default: a memory store
  std::shared_ptr<AudioDevice> audio;  // default: a recording null device
  int screenWidth = 1280;
  int screenHeight = 720;
  std::uint32_t randomSeed = 0;  // 0: from the device
  bool logToStderr = false;      // mirror the log (the windowed game)
  Services services;             // empty ones get their recording versions
};

class Runtime {
 public:
  explicit Runtime(RuntimeConfig config = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // --- Frames ---
  void frame(float dt, const std::function<void()>& draw = {});
  double time() const;  // seconds since the runtime began
  double sceneTime() const;
  float deltaTime() const;
  unsigned long long frameCount() const;
  bool inFixedStep() const;
  // Runs fn in the next frame's pointer phase, where button clicks run, so that it has
  // exactly a click's effects (what it destroys is gone before the next physics step).
  void queueCall(std::function<void()> fn);

  // --- Scenes ---
  using SceneBuilder = std::function<void(Runtime&)>;
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(const std::string& name) const;
  void loadScene(const std::string& name);     // at the end of the frame
  void loadSceneNow(const std::string& name);  // outside a frame (start-up, tests)
  // Outside a frame: starts over as a runtime made with `config` would, keeping only what was
  // registered (scenes, templates, meshes), then loads `scene`. Every object goes, kept-alive
  // ones too, with its timers, routines and bodies; the clock, the input, the log, the store,
  // the audio device and the platform services are the new ones. Many short games (a fuzzer,
  // a test) play without registering the game each time.
  void restart(const std::string& scene, RuntimeConfig config);
  const std::string& sceneName() const;
  void keepAlive(Object& o);  // survives scene loads (root objects)

  // --- Objects ---
  Object& create(const std::string& name, Object* parent = nullptr);
  std::vector<Object*> all() const;  // active objects, creation order
  std::vector<Object*> allIncludingInactive() const;
  Object* find(const std::string& name) const;
  Object* findWithTag(const std::string& tag) const;
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  template <class T>
  T* findComponent() const {  // first active component of a type
    return static_cast<T*>(findComponent(std::type_index(typeid(T))));
  }
  Component* findComponent(std::type_index type) const;
  // The first active component whose typeName() is `type` (the automation mode's `call`).
  Component* findComponentNamed(std::string_view type) const;
  std::size_t objectCount() const;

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
  Settings& settings();
  Log& log();
  Random& random();
  Input& input();
  const Input& input() const;
  AudioDevice& audio();
  MeshLibrary& meshes();
  const MeshLibrary& meshes() const;
  PhysicsWorld& physics();
  Services& services();

  void setScreenSize(int w, int h);
  int screenWidth() const;
  int screenHeight() const;
  void setTargetFrameRate(int fps);
  int targetFrameRate() const;
  void requestQuit();
  bool quitRequested() const;
  void collectGarbage();
  int garbageCollections() const;

  // --- Camera and UI ---
  Camera* mainCamera() const;  // the active camera tagged "MainCamera", else the first
  // Raycast-target UI elements under a screen point, topmost first.
  std::vector<Object*> uiRaycast(Vec2 screen) const;
  Rect screenRect(const Object& uiElement) const;  // null rect for non-UI objects
  // False when a clipping ancestor hides the element (scrolled out of its panel).
  bool uiShown(const Object& uiElement) const;
  float canvasScale() const;
  Object* selectedUI() const;
  void setSelectedUI(Object* o);

  FrameView frameView() const;

 private:
  friend detail::RuntimeCore& detail::coreOf(Runtime& rt);
  std::unique_ptr<detail::RuntimeCore> core_;
};

}  // namespace tess
