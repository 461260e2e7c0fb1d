#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSettings.h"
#include "engine/scene/Color.h"

namespace engine {

template <class T>
class ComponentType;

// Emits and simulates particles (explosions, money bursts, level-up sparkles), drawn as
// camera-facing quads. Simulation runs in Update with the frame time, with or without a
// renderer, so headless runs see the same particle counts.
//
// Timing: Play() emits the burst at once; each Update then ages particles (a particle dies once
// its age reaches its lifetime), moves them, and emits rateOverTime x frame time new ones (the
// fraction carries over). A cycle ends after `duration`: a looping system starts the next one
// with a new burst; otherwise emission stops and the system stops playing when its last
// particle dies.
//
// The authored settings are the public ParticleSettings members (so that scene data can set
// each of them by name); Settings() names them as a whole.
class ParticleSystem : public Component, public ParticleSettings {
 public:
  struct Particle {
    Vec3 position{0.0f};  // in the simulation space
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
  };

  ParticleSystem();

  ParticleSettings& Settings() { return *this; }
  const ParticleSettings& Settings() const { return *this; }

  // Starts a cycle with its burst; does nothing to a system already playing. With
  // `withChildren`, also plays the systems on active descendants.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every live particle.
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances by `seconds` (Update passes the frame time).
  void Simulate(float seconds);

  // From Play until Stop or until a finished cycle's last particle dies.
  bool IsPlaying() const { return m_playing; }
  bool IsEmitting() const { return m_emitting; }
  // Playing, or particles still alive.
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  std::size_t ParticleCount() const { return m_particles.size(); }
  const std::vector<Particle>& Particles() const { return m_particles; }

  // What the renderer draws for a particle: world position, colour and size at its age.
  Vec3 WorldPosition(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;
  float SizeOf(const Particle& particle) const;

  // Plays when playOnAwake is set; runs each time the object becomes active.
  void OnEnable() override;
  // Stops and clears: a deactivated effect leaves nothing behind.
  void OnDisable() override;
  // Every frame: Simulate(frame time).
  void Update() override;

  // The fields scene data may set (each ParticleSettings member under its own name).
  static void Describe(ComponentType<ParticleSystem>& type);

 private:
  void PlayOne();
  void StopOne(bool clear);
  void Age(float seconds);
  void EmitOverTime(float seconds);
  void EmitOne();
  float NextUnit();  // uniform in [0, 1)

  std::vector<Particle> m_particles;
  double m_cycleTime = 0.0;
  double m_emitCarry = 0.0;
  bool m_playing = false;
  bool m_emitting = false;
  std::uint64_t m_random = 0;
  bool m_seeded = false;
};

}  // namespace engine
