/*
 * Loads MainScene into a runtime with a fixed random seed and steps it in frames of kFrame, so a
 * test decides how much game time passes. SetUp has to run before the helpers, as run() needs the
 * automation made there. Objects are looked up afresh on each call: gm(), mover() and camera()
 * throw when theirs is missing, while selected() returns null.
 */
#include "build_fixture.h"

#include "content/brick_catalogue.h"
#include "engine/camera.h"
#include "game/bricks/brick_names.h"
#include "game/bricks/move_stack.h"
#include "game/bricks/stack_control.h"
#include "game/buildscene/game_manager.h"

namespace tess {

namespace {
RuntimeConfig testConfig() {
  RuntimeConfig c;
  c.randomSeed = 12345;
  return c;
}
}  // namespace

BuildScene::BuildScene() : rt(testConfig()) {}

// Keeps the caller's set-up except for the seed, which is replaced before the runtime is built
// from it.
BuildScene::BuildScene(RuntimeConfig config)
    : rt([&] {
        config.randomSeed = testConfig().randomSeed;
        return std::move(config);
      }()) {}

void BuildScene::SetUp() {
  content = registerContent(rt);
  beforeLoad();
  rt.loadSceneNow("MainScene");
  automation = std::make_unique<Automation>(rt, kFrame);
  frames(1);  // start hooks
}

void BuildScene::frames(int n) {
  for (int i = 0; i < n; ++i) rt.frame(kFrame);
}

// Rounds to the nearest whole frame: 2.1 s is 126 frames, even if the division lands just below.
void BuildScene::advance(float seconds) { frames(int(seconds / kFrame + 0.5f)); }

std::string BuildScene::run(const std::string& line) { return automation->execute(line); }

GameManager& BuildScene::gm() {
  GameManager* g = rt.findComponent<GameManager>();
  if (!g) throw std::runtime_error("no GameManager in the scene");
  return *g;
}

MoveStack& BuildScene::mover() {
  MoveStack* m = rt.findComponent<MoveStack>();
  if (!m) throw std::runtime_error("no MoveStack in the scene");
  return *m;
}

Object* BuildScene::selected() { return rt.findWithTag("selected"); }

Object& BuildScene::camera() {
  Object* c = rt.findWithTag("MainCamera");
  if (!c) throw std::runtime_error("no MainCamera in the scene");
  return *c;
}

void BuildScene::setCameraYaw(float degrees) {
  Object& cam = camera();
  Object* target = rt.findWithTag("Target");
  Vec3 centre = target ? Vec3(0, target->position().y, 0) : Vec3(0);
  // The rotation is relative, so going from yaw 30 to 90 turns by 60.
  float current = cam.euler().y;
  cam.rotateAround(centre, {0, 1, 0}, degrees - current);
  // Snap exactly: tests compare against exact quadrant bounds.
  Vec3 e = cam.euler();
  cam.setEuler({e.x, degrees, e.z});
}

std::vector<Object*> BuildScene::bricks() {
  std::vector<Object*> out;
  // Ground tiles carry a StackControl too, so only the name tells them from bricks.
  for (Object* o : rt.all())
    if (o->get<StackControl>() && !isGroundTile(o->name())) out.push_back(o);
  return out;
}

int BuildScene::kindNamed(const std::string& marker) const {
  // The first match in catalogue order wins, so a short marker can hit an earlier kind.
  for (const auto& k : content::brickKinds())
    if (k.templateName.find(marker) != std::string::npos) return k.kind;
  return 0;
}

Object* BuildScene::spawn(int kind) {
  gm().CreateBricks(kind);
  frames(1);
  return selected();
}

}  // namespace tess
