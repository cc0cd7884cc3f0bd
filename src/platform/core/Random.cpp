/*
 * Turns raw 64-bit draws into uniform ints by redrawing, or into floats by scaling.
 */
#include "platform/core/Random.h"

namespace eng {

int Random::range(int lo, int hi) {
  if (hi <= lo + 1) return lo;
  // Uniform without modulo bias, and identical across standard libraries.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // The cut-off is a multiple of span, so every remainder is equally likely; span 10 rejects only
  // the top six draws.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = gen_();
  while (v >= limit);
  return lo + static_cast<int>(v % span);
}

float Random::range(float lo, float hi) {
  const double u = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
  return static_cast<float>(lo + (hi - lo) * u);
}

}  // namespace eng
