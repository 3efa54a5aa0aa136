// Scenes by name, templates, and copies of object hierarchies.
#include <random>

#include "engine/detail/runtime_core.h"
#include "engine/recording_services.h"

namespace tess::detail {

// The reference stays good after the shared_ptr is moved into the index, because the move hands
// over ownership without moving the object. Templates and ordinary objects draw their ids from the
// same counter.
Object& RuntimeCore::newObject(const std::string& name, Object* parent, bool asTemplate) {
  auto o = std::make_shared<Object>(rt, name);
  Object& obj = *o;
  obj.id_ = index.nextObjectId++;
  obj.isTemplate_ = asTemplate;
  if (asTemplate)
    index.addTemplate(std::move(o));
  else
    index.add(std::move(o));
  if (parent) obj.setParent(parent, false);
  return obj;
}

// An unknown name is logged before anything is removed, so the current scene stays as it was.
void RuntimeCore::loadScene(const std::string& name) {
  auto it = scenes.find(name);
  if (it == scenes.end()) {
    log.write("Scene not found: " + name);
    return;
  }
  removeAllBut([](const Object& o) { return o.keepAlive_; });
  pendingDestroys.clear();
  pointers.reset();
  sceneName = name;
  sceneStart = time;
  // While the depth is above 0, instantiate() leaves its new objects unflushed. A builder that
  // calls it takes the depth from 1 to 2 and back to 1; the flush comes once, when the outermost
  // build returns to 0.
  ++buildingDepth;
  try {
    it->second(rt);
  } catch (const std::exception& e) {
    // What the builder made before throwing stays, and is flushed below like a complete scene.
    log.write("Scene " + name + " failed to build: " + e.what());
  }
  --buildingDepth;
  if (buildingDepth == 0) flushCreates();
}

// The flag goes on the topmost ancestor, so keeping a child marks the root of its hierarchy and
// not the child itself.
void RuntimeCore::keepAlive(Object& o) {
  Object* root = &o;
  while (root->parent_) root = root->parent_;
  root->keepAlive_ = true;
}

// Copies depth first, a parent before its children. `parent` must lie outside `src`, or the walk
// over the source's children would reach the copy itself and never end. keepAlive_ is not copied.
Object& RuntimeCore::copyHierarchy(const Object& src, Object* parent, bool asTemplate) {
  auto o = std::make_shared<Object>(rt, src.name_);
  Object& obj = *o;
  obj.id_ = index.nextObjectId++;
  obj.isTemplate_ = asTemplate;
  obj.tag_ = src.tag_;
  obj.active_ = src.active_;
  obj.localPosition_ = src.localPosition_;
  obj.localRotation_ = src.localRotation_;
  obj.localScale_ = src.localScale_;
  if (parent) {
    obj.parent_ = parent;
    parent->children_.push_back(&obj);
  }
  if (asTemplate)
    index.addTemplate(std::move(o));
  else
    index.add(std::move(o));
  // Sized once: growing them a component at a time would leave short-lived blocks between
  // the copies of a large build.
  obj.reserveComponents(src.components_.size());
  obj.children_.reserve(src.children_.size());
  for (auto& c : src.components_) obj.attach(c->clone());
  for (Object* ch : src.children_) copyHierarchy(*ch, &obj, asTemplate);
  return obj;
}

// The copy is a root even when `source` is a child, so the scale of the source's ancestors is not
// carried over. Name, position and rotation are set before the depth drops, so the flush finds
// them in place.
Object& RuntimeCore::instantiate(const Object& source, Vec3 position, Quat rotation) {
  ++buildingDepth;
  Object& o = copyHierarchy(source, nullptr, false);
  o.setName(source.name() + "(Clone)");
  o.setPosition(position);
  o.setRotation(rotation);
  --buildingDepth;
  if (buildingDepth == 0) flushCreates();
  return o;
}

}  // namespace tess::detail

namespace tess {

void Runtime::registerScene(const std::string& name, SceneBuilder builder) {
  core_->scenes[name] = std::move(builder);
}

bool Runtime::hasScene(const std::string& name) const { return core_->scenes.count(name) != 0; }

void Runtime::loadScene(const std::string& name) {
  // During a frame the request is just noted; a later one in the same frame overwrites it.
  if (core_->inFrame)
    core_->pendingScene = name;
  else
    core_->loadScene(name);
}

void Runtime::loadSceneNow(const std::string& name) { core_->loadScene(name); }

void Runtime::restart(const std::string& scene, RuntimeConfig config) {
  detail::RuntimeCore& c = *core_;
  c.removeAllBut([](const Object&) { return false; });
  c.pendingDestroys.clear();
  c.scheduler.clear();
  c.pointers.reset();
  c.settings = config.settings ? std::move(config.settings) : openMemorySettings();
  c.audio = config.audio ? config.audio : std::make_shared<RecordingAudioDevice>();
  c.services = std::move(config.services);
  fillMissingServices(c.services);
  c.log = Log();
  c.log.mirrorToStderr(config.logToStderr);
  // A seed of 0 asks for a random one, so a repeatable run needs a nonzero seed.
  c.random.seed(config.randomSeed ? config.randomSeed : std::random_device{}());
  c.input = Input();
  c.time = c.sceneStart = c.fixedAccum = 0;
  c.dt = 0;
  c.frameCount = 0;
  c.screenW = config.screenWidth;
  c.screenH = config.screenHeight;
  c.targetFps = 60;
  c.quit = false;
  c.gcRequests = 0;
  c.sceneName.clear();
  c.pendingScene.clear();
  // Comes last: loadScene() takes sceneStart from the clock reset above and reports failures to
  // the new log.
  c.loadScene(scene);
}

const std::string& Runtime::sceneName() const { return core_->sceneName; }

void Runtime::keepAlive(Object& o) { core_->keepAlive(o); }

void Runtime::registerTemplate(const std::string& name, TemplateBuilder builder) {
  Object& root = core_->newObject(name, nullptr, true);
  // Named before the builder runs, so the builder can already look the template up. Registering a
  // name again points it at the new root.
  core_->templateByName[name] = &root;
  builder(root);
}

Object* Runtime::templateNamed(const std::string& name) const {
  auto it = core_->templateByName.find(name);
  return it == core_->templateByName.end() ? nullptr : it->second;
}

std::vector<std::string> Runtime::templateNames() const {
  std::vector<std::string> out;
  for (auto& [n, _] : core_->templateByName) out.push_back(n);
  return out;
}

Object& Runtime::instantiate(const Object& source, Vec3 position, Quat rotation) {
  return core_->instantiate(source, position, rotation);
}

Object& Runtime::instantiate(const Object& source) {
  return instantiate(source, source.position(), source.rotation());
}

}  // namespace tess
