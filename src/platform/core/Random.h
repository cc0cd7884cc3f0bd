// The one seedable random source behind every "draw uniformly" of the game.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  /// Whole number in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  int range(int minInclusive, int maxExclusive);
  /// Real number in [min, max].
  float range(float min, float max);
  /// Real number in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
