// Internal to the animation module: finding and blending the keys of one channel of a track at a
// time. Inline so the players' per-frame loops sample without a call per channel.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/QuatLanes.h"

namespace eng::detail {

// Index of the last key at or before t (keys non-empty, in time order); -1 before the first key.
template <class T>
int segment(const std::vector<Keyframe<T>>& keys, float t) {
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe<T>& k) { return v < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// The same index for keys[0, n), looked for first where the previous sample fell (`hint`): a
// playing clip moves forwards a little each frame. Elsewhere (the next segment, a wrap, a jump,
// playing backwards) segmentMoved looks. `hint` is left at the index found.
template <class T>
int segmentMoved(const std::vector<Keyframe<T>>& keys, int n, float t, int& hint);

template <class T>
inline int segment(const std::vector<Keyframe<T>>& keys, int n, float t, int& hint) {
  const int i = hint;
  if (static_cast<unsigned>(i) < static_cast<unsigned>(n)) {
    const Keyframe<T>* k = keys.data() + i;
    if (k->time <= t && (i + 1 == n || t < k[1].time)) return i;
  }
  return segmentMoved(keys, n, t, hint);
}

template <class T>
[[gnu::noinline]] int segmentMoved(const std::vector<Keyframe<T>>& keys, int n, float t, int& hint) {
  const int i = hint + 1;
  if (i >= 0 && i < n && keys[i].time <= t && (i + 1 == n || t < keys[i + 1].time)) return hint = i;
  return hint = segment(keys, t);
}

// The value at t in segment i of keys[0, n) (as segment gives it): before the first key the first,
// past the last (or stepped) the key's own, between two `between(a, b, u)` at the share u of the way.
template <class T, class Between>
inline T blendKeys(const std::vector<Keyframe<T>>& keys, int n, Interp interp, float t, int i, Between between) {
  if (i < 0) return keys.front().value;
  if (i + 1 >= n || interp == Interp::Step) return keys[i].value;
  const Keyframe<T>& a = keys[i];
  const Keyframe<T>& b = keys[i + 1];
  const float span = b.time - a.time;
  return between(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
}

inline Vec3 blendVec(const std::vector<Keyframe<Vec3>>& keys, int n, Interp interp, float t, int i) {
  return blendKeys(keys, n, interp, t, i, [](const Vec3& a, const Vec3& b, float u) { return a + (b - a) * u; });
}

inline Vec3 blendVec(const std::vector<Keyframe<Vec3>>& keys, Interp interp, float t, int i) {
  return blendVec(keys, static_cast<int>(keys.size()), interp, t, i);
}

// cos of half of 30 degrees: the dot of two unit quaternions 30 degrees of rotation apart.
constexpr float kNlerpCos = 0.96592583f;

inline Quat blendQuat(const std::vector<Keyframe<Quat>>& keys, int n, Interp interp, float t, int i) {
  return blendKeys(keys, n, interp, t, i, [](const Quat& a, const Quat& b, float u) {
    // Keys a walk cycle's distance apart (within 30 degrees): a normalised straight blend is within
    // a tenth of a degree of slerp and costs no trigonometry. Farther apart, slerp, the shorter way.
    const float d = quat::dot(a, b);
    if (std::abs(d) > kNlerpCos) return quat::normalize(quat::mix(a, 1 - u, d < 0 ? -b : b, u));
    return glm::slerp(a, b, u);
  });
}

inline Quat blendQuat(const std::vector<Keyframe<Quat>>& keys, Interp interp, float t, int i) {
  return blendQuat(keys, static_cast<int>(keys.size()), interp, t, i);
}

}  // namespace eng::detail
