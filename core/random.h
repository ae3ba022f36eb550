// The game's random source: uniform single-precision numbers in [0, 1), reseeded from the clock.
#pragma once

#include <cstdint>
#include <random>

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : engine_(seed) {}
  void seed(uint64_t value) { engine_.seed(value); }
  void seedFromClock();
  // 24 random bits over 2^24: every value is a float below 1, so r * 28 never reaches 28.
  float next() { return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f); }

 private:
  std::mt19937_64 engine_;
};
