// The runtime's insides, one room per job: the object index, the lifecycle of components
// (creation, start, hook passes, destroy), the scheduler of timers and routines, the body
// sync, pointer dispatch, UI layout, scenes and templates, and the frame view. Only engine
// code includes this.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/detail/body_sync.h"
#include "engine/detail/frame_view_cache.h"
#include "engine/detail/object_index.h"
#include "engine/detail/pointer_dispatch.h"
#include "engine/detail/scheduler.h"
#include "engine/runtime.h"

namespace tess::detail {

struct RuntimeCore {
  RuntimeCore(Runtime& runtime, RuntimeConfig& config);
  ~RuntimeCore();

  Runtime& rt;
  std::unique_ptr<Settings> settings;
  std::shared_ptr<AudioDevice> audio;
  Services services;
  std::unique_ptr<PhysicsWorld> physics;
  Log log;
  Random random;
  Input input;
  MeshLibrary meshes;

  // Clock and frame state.
  double time = 0;
  double sceneStart = 0;
  double fixedAccum = 0;
  float dt = 0;
  unsigned long long frameCount = 0;
  bool inFixedStep = false;
  bool inFrame = false;
  int screenW = 1280, screenH = 720;
  int targetFps = 60;
  bool quit = false;
  int gcRequests = 0;

  ObjectIndex index;
  Scheduler scheduler;
  BodySync bodies;
  PointerDispatch pointers;
  FrameViewCache frameView;

  // Scenes and templates (scenes.cpp).
  std::map<std::string, Runtime::SceneBuilder> scenes;
  std::map<std::string, Object*> templateByName;
  std::string sceneName;
  std::string pendingScene;
  void loadScene(const std::string& name);
  void keepAlive(Object& o);
  Object& newObject(const std::string& name, Object* parent, bool asTemplate);
  Object& copyHierarchy(const Object& src, Object* parent, bool asTemplate);
  Object& instantiate(const Object& source, Vec3 position, Quat rotation);

  // Lifecycle (lifecycle.cpp).
  void attached(Component& c);       // a component joined an object
  void wakeComponent(Component& c);  // creation hook now, or when first active
  void flushCreates();
  void activationChanged(Object& o);
  void runStarts();
  // One per-frame hook over the components that have it, in creation order.
  void hookPass(HookList& list, std::uint8_t hook, const char* name, void (Component::*fn)());
  void requestDestroy(Object& o);
  void flushDestroys();
  void removeObject(Object& o);
  void removeAllBut(bool (*keep)(const Object&));  // a scene reload, in one sweep

  std::vector<Component*> pendingCreates;
  std::vector<ComponentRef<Component>> pendingStarts;
  std::vector<Handle> pendingDestroys;
  int buildingDepth = 0;  // > 0 while a scene or a copy is being built

  void fixedStep();
};

}  // namespace tess::detail
