// Bodies between scene objects and the physics world. A body enters the world at the next
// step (so settings made right after adding it count); objects that code moves are queued
// and only their bodies are teleported before a step; physics writes back only the bodies
// it moved; contact starts go to both objects' components after the step. A scene reload
// takes its bodies out of the world in one sweep.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/physics_world.h"

namespace tess {
class Body;
}

namespace tess::detail {

struct RuntimeCore;

class BodySync {
 public:
  explicit BodySync(RuntimeCore& core) : core_(core) {}

  void bodyCreated(Body& b);
  void bodyDestroyed(Body& b);
  void poseChanged(Object& o);  // code moved o (or a parent)

  void registerPending();
  void syncToPhysics();
  void syncFromPhysics();
  void dispatchContacts();
  // The active, pickable body's object under a screen point, seen from the main camera.
  Object* pick(Vec2 screen);

  // Between begin and end, destroyed bodies leave the world together.
  void beginBulkRemoval() { bulk_ = true; }
  void endBulkRemoval();

 private:
  BodyDef defOf(const Body& b) const;
  Body* bodyOf(BodyId id) const;

  RuntimeCore& core_;
  std::unordered_map<BodyId, Body*> bodies_;
  std::vector<ComponentRef<Body>> pending_;
  std::vector<Handle> moved_;
  // What a step works through, kept with their room between steps.
  std::vector<ComponentRef<Body>> pendingScratch_;
  std::vector<Handle> movedScratch_;
  std::vector<Object*> stackScratch_;
  bool bulk_ = false;
  std::vector<BodyId> bulkRemoved_;
};

}  // namespace tess::detail
