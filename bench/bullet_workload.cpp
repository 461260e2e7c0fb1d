// A fixed shooting workload, run through the engine or as the best bare loop over Bullet (boxes
// with their margins, the tree rebuilt top-down, one rayTest per bullet), to compare
// the cost of the engine's physics and object handling with Bullet's own ray tests.
//
//   bullet_workload [--baseline] S B N [W]
//
// S shooters at x = 2i each fire a bullet every 5 steps; B static unit boxes stand in the even
// lanes from z = 12.25 on. Every step each bullet casts one ray over the unit ahead of it, then
// dies on a hit or moves on, dying after its 30th move. W warm-up steps (default 60), then N
// measured steps, as fast as they go. Prints one RESULT line; exits 1 when the number of rays in
// a measured step is not the one the layout implies (2 when the arguments are unusable).
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace {

constexpr double kStep = 0.02;
constexpr int kFirePeriod = 5;
constexpr int kMovesPerBullet = 30;
constexpr float kFirstRowZ = 12.25f;

using Clock = std::chrono::steady_clock;

struct Options {
  bool baseline = false;
  int shooters = 0;
  int blocks = 0;
  int steps = 0;
  int warmup = 60;
};

struct Layout {
  int shooters;
  int blocks;
  int lanesWithBlocks;  // F = floor((S + 1) / 2)

  float ShooterX(int i) const { return 2.0f * static_cast<float>(i); }
  float BlockX(int k) const { return 2.0f * static_cast<float>(2 * (k % lanesWithBlocks)); }
  float BlockZ(int k) const { return kFirstRowZ + 2.0f * static_cast<float>(k / lanesWithBlocks); }
  // How many rays a bullet of shooter i casts: up to the one that reaches the first block of
  // its lane (a ray's end counts), or all 30 moves and a last ray when nothing is in the way.
  int RaysPerBullet(int i) const {
    if (i % 2 != 0 || i / 2 >= lanesWithBlocks || i / 2 >= blocks) return kMovesPerBullet;
    const float front = BlockZ(i / 2) - 0.5f;
    return std::min(kMovesPerBullet, static_cast<int>(std::ceil(front)));
  }
  // Rays cast in global step `step`: a bullet fired in step s casts in steps s+1 ... s+R.
  std::uint64_t ExpectedRays(int step) const {
    std::uint64_t rays = 0;
    for (int i = 0; i < shooters; ++i) {
      const int span = RaysPerBullet(i);
      for (int fired = std::max(0, step - span); fired < step; ++fired) {
        if ((fired + i) % kFirePeriod == 0) ++rays;
      }
    }
    return rays;
  }
};

struct Tally {
  std::uint64_t rays = 0;
  std::uint64_t hits = 0;
};

struct Measurement {
  double seconds = 0;
  std::vector<double> stepMicros;
  std::uint64_t rays = 0;
  std::uint64_t hits = 0;
  int wrongSteps = 0;
  int firstWrongStep = -1;
};

// Runs W + N steps through `step`, timing and checking the measured ones. Only the steps are
// timed: the check of each step's ray count runs outside, and the total is the steps' sum.
template <class StepFn>
Measurement Measure(const Options& options, const Layout& layout, Tally& tally, StepFn&& step) {
  Measurement m;
  m.stepMicros.reserve(static_cast<std::size_t>(options.steps));
  for (int s = 0; s < options.warmup; ++s) step();
  for (int s = 0; s < options.steps; ++s) {
    const Tally before = tally;
    const Clock::time_point t0 = Clock::now();
    step();
    const Clock::time_point t1 = Clock::now();
    m.stepMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    const std::uint64_t rays = tally.rays - before.rays;
    m.rays += rays;
    m.hits += tally.hits - before.hits;
    if (rays != layout.ExpectedRays(options.warmup + s)) {
      if (m.wrongSteps++ == 0) m.firstWrongStep = options.warmup + s;
    }
  }
  for (double micros : m.stepMicros) m.seconds += micros * 1.0e-6;
  return m;
}

// --- Engine mode: scene objects, components, the frame loop and the PhysicsWorld -------------

class BulletMover : public engine::Component {
 public:
  BulletMover(engine::PhysicsWorld& world, Tally& tally) : m_world(&world), m_tally(&tally) {}

  void FixedUpdate() override {
    engine::Transform& transform = GetTransform();
    const engine::Vec3 position = transform.Position();
    engine::RaycastHit hit;
    ++m_tally->rays;
    if (m_world->Raycast(position, engine::Vec3(0, 0, 1), 1.0f, hit)) {
      ++m_tally->hits;
      engine::Destroy(Owner());
      return;
    }
    transform.SetPosition(position + engine::Vec3(0, 0, 1));
    if (++m_moves == kMovesPerBullet) engine::Destroy(Owner());
  }

 private:
  engine::PhysicsWorld* m_world;
  Tally* m_tally;
  int m_moves = 0;
};

class Shooter : public engine::Component {
 public:
  Shooter(int index, engine::PhysicsWorld& world, Tally& tally)
      : m_index(index), m_world(&world), m_tally(&tally) {}

  void FixedUpdate() override {
    if ((m_step++ + m_index) % kFirePeriod != 0) return;
    engine::SceneObject& bullet = engine::CreateObject("Bullet");
    bullet.GetTransform().SetPosition(GetTransform().Position());
    bullet.AddComponent<BulletMover>(*m_world, *m_tally);
  }

 private:
  int m_index;
  engine::PhysicsWorld* m_world;
  Tally* m_tally;
  int m_step = 0;
};

Measurement RunEngine(const Options& options, const Layout& layout) {
  Tally tally;
  engine::PhysicsWorld world;
  engine::Runtime runtime;
  runtime.SetPhysics(&world);
  runtime.RegisterScene("Workload", [](engine::Scene&) { return true; });
  runtime.LoadSceneNow("Workload");
  for (int k = 0; k < layout.blocks; ++k) {
    engine::SceneObject& block = engine::CreateObject("Block");
    block.GetTransform().SetPosition(engine::Vec3(layout.BlockX(k), 0, layout.BlockZ(k)));
    block.AddComponent<engine::BoxCollider>();
  }
  for (int i = 0; i < layout.shooters; ++i) {
    engine::SceneObject& shooter = engine::CreateObject("Shooter");
    shooter.GetTransform().SetPosition(engine::Vec3(layout.ShooterX(i), 0, 0));
    shooter.AddComponent<Shooter>(i, world, tally);
  }
  return Measure(options, layout, tally, [&] { runtime.RunFrame(kStep); });
}

// --- Baseline mode: the best bare loop over Bullet: a btCollisionWorld with the boxes and plain
// structs ------------------------------------------------------------------------------------

struct PlainBullet {
  btVector3 position;
  int moves = 0;
};

Measurement RunBaseline(const Options& options, const Layout& layout) {
  Tally tally;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  std::vector<std::unique_ptr<btCollisionObject>> blocks;
  for (int k = 0; k < layout.blocks; ++k) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&box);
    object->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(layout.BlockX(k), 0, layout.BlockZ(k))));
    world.addCollisionObject(object.get());
    blocks.push_back(std::move(object));
  }
  // What a bare loop does after adding its objects: compute their boxes with Bullet's margins,
  // then rebuild the tree top-down, as the engine does after a bulk load.
  world.updateAabbs();
  broadphase.optimize();
  std::vector<PlainBullet> bullets;
  int step = 0;
  auto runStep = [&] {
    // Bullets fired earlier fly first, as in the engine, where a new object's first per-step
    // hook runs in the next step.
    std::size_t kept = 0;
    for (PlainBullet& bullet : bullets) {
      const btVector3 to = bullet.position + btVector3(0, 0, 1);
      btCollisionWorld::ClosestRayResultCallback closest(bullet.position, to);
      world.rayTest(bullet.position, to, closest);
      ++tally.rays;
      if (closest.hasHit()) {
        ++tally.hits;
        continue;
      }
      bullet.position = to;
      if (++bullet.moves == kMovesPerBullet) continue;
      bullets[kept++] = bullet;
    }
    bullets.resize(kept);
    for (int i = 0; i < layout.shooters; ++i) {
      if ((step + i) % kFirePeriod == 0)
        bullets.push_back(PlainBullet{btVector3(layout.ShooterX(i), 0, 0), 0});
    }
    ++step;
  };
  Measurement m = Measure(options, layout, tally, runStep);
  for (auto& object : blocks) world.removeCollisionObject(object.get());
  return m;
}

// --- Command line and report -----------------------------------------------------------------

bool ParseCount(const char* text, int minimum, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!end || *end != '\0' || value < minimum || value > 100000000) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--baseline") == 0) {
    options.baseline = true;
    ++arg;
  }
  const int left = argc - arg;
  if (left != 3 && left != 4) return false;
  if (!ParseCount(argv[arg], 1, options.shooters) || !ParseCount(argv[arg + 1], 0, options.blocks) ||
      !ParseCount(argv[arg + 2], 1, options.steps)) {
    return false;
  }
  return left == 3 || ParseCount(argv[arg + 3], 0, options.warmup);
}

double Percentile(const std::vector<double>& sorted, double fraction) {
  const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size()))) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: bullet_workload [--baseline] S B N [W]  (S >= 1 shooters, B >= 0 blocks, "
                 "N >= 1 measured steps, W >= 0 warm-up steps, default 60)\n");
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  const Layout layout{options.shooters, options.blocks, (options.shooters + 1) / 2};
  const Measurement m = options.baseline ? RunBaseline(options, layout) : RunEngine(options, layout);

  std::vector<double> sorted = m.stepMicros;
  std::sort(sorted.begin(), sorted.end());
  const double steps = static_cast<double>(options.steps);
  std::printf(
      "RESULT engine=%s S=%d B=%d N=%d secs=%.6f steps_per_s=%.1f rays=%llu rays_per_s=%.0f "
      "rays_per_step=%.2f hits=%llu p50_step_us=%.2f p99_step_us=%.2f max_step_us=%.2f\n",
      options.baseline ? "bullet-baseline" : "squadsurge", options.shooters, options.blocks, options.steps,
      m.seconds, steps / m.seconds, static_cast<unsigned long long>(m.rays),
      static_cast<double>(m.rays) / m.seconds, static_cast<double>(m.rays) / steps,
      static_cast<unsigned long long>(m.hits), Percentile(sorted, 0.5), Percentile(sorted, 0.99),
      sorted.back());
  if (m.wrongSteps > 0) {
    std::fprintf(stderr,
                 "bullet_workload: %d measured steps cast an unexpected number of rays (first: step %d, "
                 "expected %llu)\n",
                 m.wrongSteps, m.firstWrongStep,
                 static_cast<unsigned long long>(layout.ExpectedRays(m.firstWrongStep)));
    return 1;
  }
  return 0;
}
