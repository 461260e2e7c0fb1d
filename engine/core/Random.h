#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The seedable global random generator (the game seeds it at start-up). Same seed, same sequence.
class Random {
 public:
  void Seed(std::uint32_t seed) { m_engine.seed(seed); m_seed = seed; }
  std::uint32_t CurrentSeed() const { return m_seed; }
  // Uniform in [0, 1).
  float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_engine); }
  // Uniform float in [min, max].
  float Range(float min, float max) { return min + (max - min) * Value(); }
  // Uniform integer in [min, max) (max exclusive); min when the range is empty.
  int RangeInt(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(m_engine);
  }

 private:
  std::mt19937 m_engine{0};
  std::uint32_t m_seed = 0;
};

}  // namespace engine
