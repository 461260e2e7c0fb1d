/*
 * Plays particle systems in fixed frames and checks how many particles live, where they are and
 * when playing ends. Tests set the fields first and then call Play, which emits the burst at once;
 * each Frame afterwards ages, moves and emits. Emitting, playing and being alive are separate
 * states: emission can end while particles live on, and stopped systems can still be alive. The
 * fixture supplies the scene objects and the frame step.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

namespace {

using engine::ParticleSystem;
using engine::Vec3;

// Frames are 0.25 s: a whole fraction of every time below, so counts are exact.
class ParticleSystemTest : public RenderFixture {
 protected:
  // A system on a fresh object, not yet playing (play-on-awake off).
  ParticleSystem& MakeSystem(const std::string& name = "Effect", engine::SceneObject* parent = nullptr) {
    // A component added to an active object may start by itself before the flag below is cleared,
    // so it is also stopped and emptied. Tests then begin from zero particles with settings of
    // their own.
    auto* system = Make(name, parent).AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    system->Stop(false, true);
    return *system;
  }
};

// One row of settings with the particle count right after Play and after each following frame; the
// length of perFrame is also the number of frames run.
struct CountCase {
  const char* name;
  int burst;
  float rate;
  float lifetime;
  float duration;
  bool loop;
  std::size_t afterPlay;
  std::vector<std::size_t> perFrame;
  bool playingAtEnd;
};

// Takes the parameter through WithParamInterface, because the fixture already derives from a test
// class and TestWithParam would bring in a second one.
class ParticleCountTest : public ParticleSystemTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCountTest, CountsFrameByFrame) {
  const CountCase c = GetParam();
  ParticleSystem& system = MakeSystem();
  system.burstCount = c.burst;
  system.rateOverTime = c.rate;
  system.lifetime = c.lifetime;
  system.duration = c.duration;
  system.loop = c.loop;
  system.Play();
  EXPECT_TRUE(system.IsPlaying());
  // The burst is out before any frame has run.
  EXPECT_EQ(system.ParticleCount(), c.afterPlay);
  std::vector<std::size_t> counts;
  for (std::size_t i = 0; i < c.perFrame.size(); ++i) {
    Frame();
    counts.push_back(system.ParticleCount());
  }
  EXPECT_EQ(counts, c.perFrame);
  EXPECT_EQ(system.IsPlaying(), c.playingAtEnd);
}

// A burst particle exists before the first step, so a life of 1 s ends on the fourth frame. One
// emitted during a frame is counted in that frame and the next three, so it goes on the fifth. The
// looping burst lives two frames of a four-frame cycle: 5, 0, 0, then 5 again as the next cycle
// starts.
INSTANTIATE_TEST_SUITE_P(
    Emission, ParticleCountTest,
    ::testing::Values(
        // A burst lives its lifetime, then a finished cycle stops playing.
        CountCase{"Burst", 10, 0, 1.0f, 0.5f, false, 10, {10, 10, 10, 0, 0}, false},
        // Rate: two per frame, each living four frames, so the count levels at eight.
        CountCase{"Rate", 0, 8, 1.0f, 1.0f, true, 0, {2, 4, 6, 8, 8, 8, 8}, true},
        // A looping burst comes back at the start of each cycle.
        CountCase{"LoopingBurst", 5, 0, 0.5f, 1.0f, true, 5, {5, 0, 0, 5, 5, 0, 0, 5}, true},
        // Emission stops with the cycle; the particles already out live on.
        CountCase{"RateThenStop", 0, 4, 10.0f, 1.0f, false, 0, {1, 2, 3, 4, 4, 4}, true},
        // With nothing alive a cycle still runs its course: a looping one goes on playing, a
        // single one stops playing when it ends.
        CountCase{"EmptyLoop", 0, 0, 1.0f, 0.5f, true, 0, {0, 0, 0, 0}, true},
        CountCase{"EmptyCycle", 0, 0, 1.0f, 0.5f, false, 0, {0, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, EmissionStopsWithTheCycleOfANonLoopingSystem) {
  ParticleSystem& system = MakeSystem();
  system.rateOverTime = 4;
  system.duration = 1.0f;
  system.Play();
  // Three frames make 0.75 s of the 1 s cycle; the fourth completes it.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(system.IsEmitting());
  Frame();
  EXPECT_FALSE(system.IsEmitting());
  // Still playing, because the particles emitted so far are alive.
  EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, PlayingTwiceDoesNotBurstTwiceAndStopKeepsOrClears) {
  ParticleSystem& system = MakeSystem();
  system.burstCount = 6;
  system.lifetime = 5.0f;
  system.rateOverTime = 0;
  system.Play();
  // Ignored, as the system is already playing.
  system.Play();
  EXPECT_EQ(system.ParticleCount(), 6u);
  system.Stop();
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_TRUE(system.IsAlive());
  Frame();
  // Stop without arguments ends emission only; the six particles have 5 s to live and stay.
  EXPECT_EQ(system.ParticleCount(), 6u);
  system.Play();  // a stopped system starts a new cycle
  // The six from before plus a new burst of six.
  EXPECT_EQ(system.ParticleCount(), 12u);
  // The first argument takes in children, the second removes the living particles.
  system.Stop(true, true);
  EXPECT_EQ(system.ParticleCount(), 0u);
  EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
  ParticleSystem& system = MakeSystem();
  system.burstCount = 100;
  system.maxParticles = 30;
  system.Play();
  // The burst is cut to the cap, not refused as a whole.
  EXPECT_EQ(system.ParticleCount(), 30u);
}

TEST_F(ParticleSystemTest, PlayOnAwakeRunsAtActivationAndDeactivationClears) {
  auto& object = Make("Effect");
  // Switched off before the component is added, so that the settings are in place when activation
  // starts the system.
  object.SetActive(false);
  auto* system = object.AddComponent<ParticleSystem>();
  system->burstCount = 4;
  system->lifetime = 10.0f;
  system->rateOverTime = 0;
  EXPECT_EQ(system->ParticleCount(), 0u);
  object.SetActive(true);
  EXPECT_TRUE(system->IsPlaying());
  EXPECT_EQ(system->ParticleCount(), 4u);
  object.SetActive(false);
  EXPECT_FALSE(system->IsPlaying());
  // Deactivating clears as well as stops, unlike a plain Stop.
  EXPECT_EQ(system->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PlayReachesSystemsOnChildren) {
  ParticleSystem& parent = MakeSystem("Parent");
  // Placed under the parent's object, since Play and Stop find other systems through the object
  // hierarchy.
  ParticleSystem& child = MakeSystem("Child", &parent.Owner());
  child.burstCount = 3;
  parent.burstCount = 2;
  parent.Play();
  EXPECT_TRUE(child.IsPlaying());
  EXPECT_EQ(child.ParticleCount(), 3u);
  EXPECT_EQ(parent.ParticleCount(), 2u);
  // Passing false keeps the call to the parent alone; the Stop that follows reaches the child.
  parent.Play(false);
  parent.Stop(true);
  EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheObjectWorldOnesStay) {
  ParticleSystem& local = MakeSystem("Local");
  ParticleSystem& world = MakeSystem("World");
  for (ParticleSystem* system : {&local, &world}) {
    // With no radius and no speed the particle starts at the system's origin and rests there, so a
    // difference in x can come only from moving the object.
    system->shapeRadius = 0.0f;
    system->startSpeedMin = system->startSpeedMax = 0.0f;
    system->burstCount = 1;
    system->lifetime = 10.0f;
    system->rateOverTime = 0;
  }
  world.simulationSpace = engine::SimulationSpace::World;
  local.Play();
  world.Play();
  // Moved after the burst: the local particle is carried along to 5, while the world one keeps the
  // place it was emitted at.
  local.GetTransform().SetPosition({5, 0, 0});
  world.GetTransform().SetPosition({5, 0, 0});
  EXPECT_NEAR(local.WorldPosition(local.Particles()[0]).x, 5.0f, 1e-5f);
  EXPECT_NEAR(world.WorldPosition(world.Particles()[0]).x, 0.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, GravityColourAndSizeOverLife) {
  ParticleSystem& system = MakeSystem();
  system.simulationSpace = engine::SimulationSpace::World;
  system.shapeRadius = 0.0f;
  system.startSpeedMin = system.startSpeedMax = 0.0f;
  system.gravity = {0, -8, 0};
  system.burstCount = 1;
  system.rateOverTime = 0;
  system.lifetime = 1.0f;
  system.startSize = 2.0f;
  system.endSizeScale = 0.0f;
  system.startColor = {1, 0, 0, 1};
  system.endColor = {0, 0, 1, 0};
  system.Play();
  Frame();
  Frame();
  const ParticleSystem::Particle& particle = system.Particles().at(0);
  // Two steps of 0.25 s: velocity -2 then -4; the position takes each new velocity.
  EXPECT_NEAR(particle.velocity.y, -4.0f, 1e-5f);
  // The steps add -0.5 and then -1.0, so y is -1.5. Moving by the old velocity instead would give
  // only -0.5.
  EXPECT_NEAR(particle.position.y, -(2.0f + 4.0f) * 0.25f, 1e-5f);
  // After 0.5 s of a 1 s life each colour channel, alpha included, is midway between start and
  // end. The size falls from 2 towards 2 x 0 and stands at 1.
  const engine::Color halfway = system.ColorOf(particle);
  EXPECT_NEAR(halfway.r, 0.5f, 1e-5f);
  EXPECT_NEAR(halfway.b, 0.5f, 1e-5f);
  EXPECT_NEAR(halfway.a, 0.5f, 1e-5f);
  EXPECT_NEAR(system.SizeOf(particle), 1.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, ShapesAimAndBoundTheParticles) {
  ParticleSystem& cone = MakeSystem("Cone");
  cone.shape = engine::EmissionShape::Cone;
  // A zero angle narrows the cone to its axis, leaving only the speed to vary between the two
  // limits.
  cone.coneAngle = 0.0f;
  cone.shapeRadius = 0.0f;
  cone.startSpeedMin = 2.0f;
  cone.startSpeedMax = 4.0f;
  cone.burstCount = 50;
  cone.Play();
  for (const auto& particle : cone.Particles()) {
    EXPECT_NEAR(glm::normalize(particle.velocity).z, 1.0f, 1e-5f);  // straight along +z
    const float speed = glm::length(particle.velocity);
    EXPECT_GE(speed, 2.0f - 1e-5f);
    EXPECT_LE(speed, 4.0f + 1e-5f);
  }
  ParticleSystem& sphere = MakeSystem("Sphere");
  sphere.shape = engine::EmissionShape::Sphere;
  sphere.shapeRadius = 1.5f;
  sphere.burstCount = 200;
  sphere.Play();
  Vec3 mean(0.0f);
  for (const auto& particle : sphere.Particles()) {
    // Positions are measured from the system's own origin, so their length is the distance from
    // the sphere's centre.
    EXPECT_LE(glm::length(particle.position), 1.5f + 1e-5f);
    mean += glm::normalize(particle.velocity);
  }
  // Outwards in every direction: the mean direction is close to nothing.
  EXPECT_LT(glm::length(mean / 200.0f), 0.25f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  ParticleSystem& a = MakeSystem("A");
  ParticleSystem& b = MakeSystem("B");
  for (ParticleSystem* system : {&a, &b}) {
    // Set before Play, as the burst draws its random values there.
    system->seed = 42;
    system->shape = engine::EmissionShape::Sphere;
    system->burstCount = 20;
    system->startSpeedMin = 1.0f;
    system->startSpeedMax = 3.0f;
  }
  a.Play();
  b.Play();
  ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
  for (std::size_t i = 0; i < a.ParticleCount(); ++i) {
    // Compared exactly: the same seed must repeat the same values, not merely similar ones.
    EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);
  }
}

TEST_F(ParticleSystemTest, BadFrameTimesAndSettingsDoNothingHarmful) {
  ParticleSystem& system = MakeSystem();
  system.rateOverTime = std::nanf("");
  system.lifetime = -1.0f;
  system.burstCount = -5;
  system.duration = 0.0f;
  system.loop = true;
  system.Play();
  system.Simulate(std::nanf(""));
  system.Simulate(-1.0f);
  // A zero duration with looping on would otherwise let cycles repeat without using up any time.
  system.Simulate(1e9f);  // one absurd frame runs a bounded number of cycles
  // A negative burst and a rate that is not a number both emit nothing.
  EXPECT_EQ(system.ParticleCount(), 0u);
}

}  // namespace
