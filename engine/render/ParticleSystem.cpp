#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Seeds for systems without an authored one, handed out in creation order so that runs repeat.
std::uint64_t s_nextSeed = 0x5eed;

// A particle whose age is within this of its lifetime counts as dead, so that lifetimes that
// are whole multiples of the frame time end on the expected frame despite rounding.
constexpr float kAgeTolerance = 1e-5f;
// Bounds the cycles one long frame may run through.
constexpr int kMaxCyclesPerStep = 64;

float MaxAbsComponent(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

ParticleSystem::ParticleSystem() = default;

float ParticleSystem::NextUnit() {
  if (!m_seeded) {
    m_random = seed != 0 ? static_cast<std::uint32_t>(seed) : s_nextSeed++;
    m_seeded = true;
  }
  // splitmix64: small, fast and good enough for sprinkling particles.
  std::uint64_t z = (m_random += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    PlayOne();
    return;
  }
  for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>()) system->PlayOne();
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (!withChildren) {
    StopOne(clear);
    return;
  }
  for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>(true)) system->StopOne(clear);
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) {
    m_particles.clear();
    return;
  }
  for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>(true)) system->m_particles.clear();
}

void ParticleSystem::PlayOne() {
  if (m_playing) return;
  m_playing = true;
  m_emitting = true;
  m_cycleTime = 0.0;
  m_emitCarry = 0.0;
  Emit(burstCount);
}

void ParticleSystem::StopOne(bool clear) {
  m_playing = false;
  m_emitting = false;
  if (clear) m_particles.clear();
}

void ParticleSystem::Emit(int count) {
  const std::size_t cap = static_cast<std::size_t>(std::max(0, maxParticles));
  for (int i = 0; i < count && m_particles.size() < cap; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  const float pi = glm::pi<float>();
  const float radius = std::max(0.0f, Finite(shapeRadius, 0.0f));
  Vec3 position(0.0f);
  Vec3 direction(0.0f, 0.0f, 1.0f);
  if (shape == EmissionShape::Sphere) {
    const float z = NextUnit() * 2.0f - 1.0f;
    const float azimuth = NextUnit() * 2.0f * pi;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    direction = {ring * std::cos(azimuth), ring * std::sin(azimuth), z};
    position = direction * (radius * std::cbrt(NextUnit()));  // uniform in the ball's volume
  } else {
    const float angle = glm::radians(std::clamp(Finite(coneAngle, 0.0f), 0.0f, 89.0f));
    const float azimuth = NextUnit() * 2.0f * pi;
    const float along = std::sqrt(NextUnit());  // uniform over the base disc
    const Vec2 radial(std::cos(azimuth), std::sin(azimuth));
    position = Vec3(radial * (radius * along), 0.0f);
    const float tilt = angle * along;  // particles from the rim lean out the most
    direction = {radial.x * std::sin(tilt), radial.y * std::sin(tilt), std::cos(tilt)};
  }
  const float low = Finite(startSpeedMin, 0.0f);
  const float high = Finite(startSpeedMax, low);
  Particle particle;
  particle.lifetime = std::max(0.0f, Finite(lifetime, 0.0f));
  particle.size = std::max(0.0f, Finite(startSize, 0.0f));
  particle.velocity = direction * (low + (high - low) * NextUnit());
  particle.position = position;
  if (simulationSpace == SimulationSpace::World) {
    const Transform& transform = GetTransform();
    const float scale = MaxAbsComponent(transform.LossyScale());
    particle.position = transform.TransformPoint(position);
    particle.velocity = transform.Rotation() * particle.velocity * scale;
    particle.size *= scale;
  }
  m_particles.push_back(particle);
}

void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
  // Most systems in a stage sit idle between their bursts: with nothing alive and nothing to
  // emit there is nothing to age or move, and the placement need not be read.
  if (m_particles.empty() && !m_emitting) {
    m_playing = false;
    return;
  }
  Age(seconds);
  EmitOverTime(seconds);
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::Age(float seconds) {
  std::erase_if(m_particles, [&](Particle& particle) {
    particle.age += seconds;
    return particle.age >= particle.lifetime - kAgeTolerance;
  });
  if (m_particles.empty()) return;
  Vec3 pull = gravity;
  if (simulationSpace == SimulationSpace::Local) pull = glm::inverse(GetTransform().Rotation()) * pull;
  for (Particle& particle : m_particles) {
    particle.velocity += pull * seconds;
    particle.position += particle.velocity * seconds;
  }
}

void ParticleSystem::EmitOverTime(float seconds) {
  const double cycleLength = std::max(1e-3, static_cast<double>(Finite(duration, 1.0f)));
  const double rate = std::max(0.0, static_cast<double>(Finite(rateOverTime, 0.0f)));
  double remaining = seconds;
  for (int cycles = 0; m_emitting && remaining > 0.0 && cycles < kMaxCyclesPerStep; ++cycles) {
    const double step = std::min(remaining, cycleLength - m_cycleTime);
    m_emitCarry += rate * step;
    const double whole = std::floor(m_emitCarry + 1e-6);
    m_emitCarry = std::max(0.0, m_emitCarry - whole);
    Emit(static_cast<int>(std::min(whole, 1e6)));
    m_cycleTime += step;
    remaining -= step;
    if (m_cycleTime < cycleLength - 1e-9) break;
    if (!loop) {
      m_emitting = false;
      break;
    }
    m_cycleTime = 0.0;
    Emit(burstCount);
  }
}

Vec3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (simulationSpace == SimulationSpace::World) return particle.position;
  return GetTransform().TransformPoint(particle.position);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  const float t = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
  return Color::FromVec4(glm::mix(startColor.ToVec4(), endColor.ToVec4(), t));
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  const float t = particle.lifetime > 0.0f ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
  float size = particle.size * (1.0f + (Finite(endSizeScale, 1.0f) - 1.0f) * t);
  if (simulationSpace == SimulationSpace::Local) size *= MaxAbsComponent(GetTransform().LossyScale());
  return size;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() { StopOne(true); }

void ParticleSystem::Update() {
  // A stopped system with nothing alive has nothing that a frame could change.
  if (!m_playing && !m_emitting && m_particles.empty()) return;
  Simulate(Time::DeltaTime());
}

}  // namespace engine
