#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Color.h"

namespace engine {

// Where new particles start and which way they fly: a sphere (outwards from inside a ball) or
// a cone opening along the object's +z axis.
enum class EmissionShape { Sphere, Cone };
// Local: particles move with the object. World: once emitted they stay where the world puts them.
enum class SimulationSpace { Local, World };

// The authored settings of a particle system. Times are seconds, distances world units.
struct ParticleSettings {
  float duration = 1.0f;         // one emission cycle
  bool loop = false;             // start a new cycle (and burst) when one ends
  bool playOnAwake = true;       // play whenever the object becomes active
  int burstCount = 0;            // particles emitted at once at the start of each cycle
  float rateOverTime = 10.0f;    // particles per second during a cycle
  float lifetime = 1.0f;         // of each particle
  float startSpeedMin = 5.0f;    // speed of a new particle, uniform in [min, max]
  float startSpeedMax = 5.0f;
  float startSize = 1.0f;        // edge of the quad
  float endSizeScale = 1.0f;     // size at the end of life as a factor of the start size
  Vec3 gravity{0.0f};            // world-space acceleration
  Color startColor = Color::White();  // colour over life, from birth ...
  Color endColor = Color::White();    // ... to death
  EmissionShape shape = EmissionShape::Cone;
  float shapeRadius = 1.0f;      // sphere radius, or the radius of the cone's base
  float coneAngle = 25.0f;       // degrees between the cone's axis and its side
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;       // emission stops while this many are alive
  std::string texture;           // image asset key; empty draws a soft round dot
  bool additive = false;         // add light instead of blending (sparkles)
  int seed = 0;                  // 0: each system gets its own seed in creation order
};

}  // namespace engine
