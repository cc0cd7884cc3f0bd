// Quaternion dot products, normalising and comparing with exactly glm's results (the same products
// and sums, in the same order) in fewer instructions: the four components are worked as one vector.
// For the per-frame paths that do little else (posing bones, setting rotations).
#pragma once

#include <cmath>

#include "platform/core/Math.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace eng::quat {

using Lanes = float __attribute__((vector_size(16)));
static_assert(sizeof(Quat) == sizeof(Lanes));

inline Lanes lanes(const Quat& q) { return Lanes{q.x, q.y, q.z, q.w}; }
inline Quat fromLanes(Lanes v) { return Quat(v[3], v[0], v[1], v[2]); }

/// glm::dot(a, b): (w w' + x x') + (y y' + z z').
inline float dot(const Quat& a, const Quat& b) {
  const Lanes p = lanes(a) * lanes(b);
  const Lanes s = p + __builtin_shufflevector(p, p, 3, 2, 1, 0);  // x x' + w w', y y' + z z', ...
  return s[0] + s[1];
}

/// glm::normalize(q), given d = dot(q, q).
inline Quat normalized(const Quat& q, float d) {
  const float length = std::sqrt(d);
  if (length <= 0) return Quat(1, 0, 0, 0);
  const float inverse = 1.0f / length;
  return fromLanes(lanes(q) * inverse);
}

inline Quat normalize(const Quat& q) { return normalized(q, dot(q, q)); }

/// q * a + r * b, component by component (glm's q * a + r * b).
inline Quat mix(const Quat& q, float a, const Quat& r, float b) {
  const Lanes qa = lanes(q) * a;
  const Lanes rb = lanes(r) * b;
  return fromLanes(qa + rb);
}

/// glm's a != b: some component differs (or is not a number).
inline bool differs(const Quat& a, const Quat& b) {
#if defined(__SSE__)
  __m128 va, vb;
  __builtin_memcpy(&va, &a, sizeof va);
  __builtin_memcpy(&vb, &b, sizeof vb);
  return _mm_movemask_ps(_mm_cmpneq_ps(va, vb)) != 0;
#else
  return a != b;
#endif
}

}  // namespace eng::quat
