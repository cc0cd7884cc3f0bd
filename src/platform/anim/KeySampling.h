// Internal to the animation module: finding and blending the keys of one channel of a track at a
// time. Inline so the players' per-frame loops sample without a call per channel.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace eng::detail {

// Index of the last key at or before t (keys non-empty, in time order); -1 before the first key.
template <class T>
int segment(const std::vector<Keyframe<T>>& keys, float t) {
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe<T>& k) { return v < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// The same index, looked for first where the previous sample fell (`hint`) and in the segment after
// it: a playing clip moves forwards a little each frame. Anything else (a wrap, a jump, playing
// backwards) searches as above. `hint` is left at the index found.
template <class T>
int segment(const std::vector<Keyframe<T>>& keys, float t, int& hint) {
  const int n = static_cast<int>(keys.size());
  const int i = hint;
  if (i >= 0 && i < n && keys[i].time <= t) {
    if (i + 1 == n || t < keys[i + 1].time) return i;
    if (keys[i + 1].time <= t && (i + 2 == n || t < keys[i + 2].time)) return hint = i + 1;
  }
  return hint = segment(keys, t);
}

inline Vec3 blendVec(const std::vector<Keyframe<Vec3>>& keys, Interp interp, float t, int i) {
  if (i < 0) return keys.front().value;
  if (i + 1 >= static_cast<int>(keys.size()) || interp == Interp::Step) return keys[i].value;
  const Keyframe<Vec3>& a = keys[i];
  const Keyframe<Vec3>& b = keys[i + 1];
  const float span = b.time - a.time;
  const float u = span > 0 ? (t - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * u;
}

// cos of half of 30 degrees: the dot of two unit quaternions 30 degrees of rotation apart.
constexpr float kNlerpCos = 0.96592583f;

inline Quat blendQuat(const std::vector<Keyframe<Quat>>& keys, Interp interp, float t, int i) {
  if (i < 0) return keys.front().value;
  if (i + 1 >= static_cast<int>(keys.size()) || interp == Interp::Step) return keys[i].value;
  const Keyframe<Quat>& a = keys[i];
  const Keyframe<Quat>& b = keys[i + 1];
  const float span = b.time - a.time;
  const float u = span > 0 ? (t - a.time) / span : 1.0f;
  // Keys a walk cycle's distance apart (within 30 degrees): a normalised straight blend is within a
  // tenth of a degree of slerp and costs no trigonometry. Farther apart, slerp, the shorter way.
  const float d = glm::dot(a.value, b.value);
  if (std::abs(d) > kNlerpCos) {
    const Quat to = d < 0 ? -b.value : b.value;
    return glm::normalize(a.value * (1 - u) + to * u);
  }
  return glm::slerp(a.value, b.value, u);
}

}  // namespace eng::detail
