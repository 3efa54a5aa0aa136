// Per-step and per-ray cost with a large placed build: 5,000 sleeping kinematic bricks.
#include <benchmark/benchmark.h>

#include "engine/physics_world.h"

namespace tess {
namespace {

constexpr int kGridSide = 50;
constexpr int kGridLayers = 2;  // 50 x 50 x 2 = 5,000 bricks
constexpr float kStep = 0.02f;
const Vec3 kDropPoint{25, 3, 25};

// Unit bricks on a grid, touching their neighbours, top face at y = 0.
void addBrickGrid(PhysicsWorld& world) {
  for (int layer = 0; layer < kGridLayers; ++layer) {
    for (int x = 0; x < kGridSide; ++x) {
      for (int z = 0; z < kGridSide; ++z) {
        BodyDef def;
        def.boxes = {BoxShape{}};
        def.motion = BodyMotion::Kinematic;
        def.position = {x + 0.5f, -0.5f - layer, z + 0.5f};
        world.add(def);
      }
    }
  }
}

void BM_StepWithSleepingKinematicGrid(benchmark::State& state) {
  PhysicsWorld world;
  addBrickGrid(world);
  BodyDef def;
  def.boxes = {BoxShape{}};
  def.position = kDropPoint;
  const BodyId dynamic = world.add(def);
  for (auto _ : state) {
    world.step(kStep);
    // Keep the dynamic box in play: once it sleeps on the grid, drop it again.
    if (world.movedBodies().empty()) world.setPose(dynamic, kDropPoint, Quat(1, 0, 0, 0));
    benchmark::DoNotOptimize(world.takeContactStarts());
  }
}
BENCHMARK(BM_StepWithSleepingKinematicGrid)->Unit(benchmark::kMicrosecond);

void BM_RayCastAmongKinematicGrid(benchmark::State& state) {
  PhysicsWorld world;
  addBrickGrid(world);
  world.step(kStep);
  const Vec3 eye{-10, 20, -10};
  int i = 0;
  for (auto _ : state) {
    // A pick ray from a fixed camera toward a different brick each time.
    const Vec3 target{static_cast<float>(i % kGridSide) + 0.5f, 0,
                      static_cast<float>((i / kGridSide) % kGridSide) + 0.5f};
    const Vec3 to = eye + (target - eye) * 2.f;
    benchmark::DoNotOptimize(world.rayCast(eye, to));
    ++i;
  }
}
BENCHMARK(BM_RayCastAmongKinematicGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tess
