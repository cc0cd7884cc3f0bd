/*
 * Builds keyframe clips and samples them. Each builder call finds or adds the track of its path,
 * inserts keys in time order and returns the clip, so calls can be chained; eulers and swings end
 * up as quaternion keys through rotation. A clip without a set length measures itself by its last
 * key or event, so its length grows as it is built. Players read the result through sample, one
 * track at a time.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/KeySampling.h"
#include "platform/core/Log.h"

namespace eng {

namespace {

// Finds the first key not earlier than `time` by binary search and overwrites it when the two are
// under a microsecond apart, else inserts before it. The order this keeps is what lastTime and the
// next search rely on.
template <class T>
void insertKey(std::vector<Keyframe<T>>& keys, float time, T value) {
  auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Keyframe<T>& k, float t) { return k.time < t; });
  if (it != keys.end() && std::abs(it->time - time) < 1e-6f)
    it->value = value;
  else
    keys.insert(it, Keyframe<T>{time, value});
}

template <class T>
float lastTime(const std::vector<Keyframe<T>>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, ClipDef def)
    : name_(std::move(name)), length_(def.length), wrap_(def.wrap) {}

std::shared_ptr<AnimationClip> AnimationClip::make(std::string name, ClipDef def) {
  return std::make_shared<AnimationClip>(std::move(name), def);
}

float AnimationClip::keyedLength() const {
  float end = 0;
  for (const Track& t : tracks_) end = std::max({end, lastTime(t.position), lastTime(t.rotation), lastTime(t.scale)});
  for (const AnimationEvent& e : events_) end = std::max(end, e.time);
  return end;
}

const Track* AnimationClip::findTrack(std::string_view path) const {
  for (const Track& t : tracks_)
    if (t.path == path) return &t;
  return nullptr;
}

// The reference holds only until another track is added, which may move the whole vector.
Track& AnimationClip::track(std::string_view path) {
  for (Track& t : tracks_)
    if (t.path == path) return t;
  tracks_.push_back(Track{.path = std::string(path)});
  return tracks_.back();
}

AnimationClip& AnimationClip::position(std::string_view path, float time, Vec3 p) {
  insertKey(track(path).position, time, p);
  return *this;
}

AnimationClip& AnimationClip::rotation(std::string_view path, float time, Quat q) {
  insertKey(track(path).rotation, time, glm::normalize(q));
  return *this;
}

AnimationClip& AnimationClip::euler(std::string_view path, float time, Vec3 degrees) {
  return rotation(path, time, quatFromEuler(degrees));
}

AnimationClip& AnimationClip::scale(std::string_view path, float time, Vec3 s) {
  insertKey(track(path).scale, time, s);
  return *this;
}

AnimationClip& AnimationClip::positions(std::string_view path, std::initializer_list<Keyframe<Vec3>> keys) {
  for (const auto& k : keys) position(path, k.time, k.value);
  return *this;
}

AnimationClip& AnimationClip::rotations(std::string_view path, std::initializer_list<Keyframe<Quat>> keys) {
  for (const auto& k : keys) rotation(path, k.time, k.value);
  return *this;
}

AnimationClip& AnimationClip::eulers(std::string_view path, std::initializer_list<Keyframe<Vec3>> degrees) {
  for (const auto& k : degrees) euler(path, k.time, k.value);
  return *this;
}

AnimationClip& AnimationClip::scales(std::string_view path, std::initializer_list<Keyframe<Vec3>> keys, Interp interp) {
  for (const auto& k : keys) scale(path, k.time, k.value);
  // Set for the whole scale channel, so it also governs scale keys added by earlier calls.
  track(path).scaleInterp = interp;
  return *this;
}

AnimationClip& AnimationClip::swing(std::string_view path, const SwingDef& def) {
  // With no period given this reads the length as it stands now, so the clip's length or its other
  // keys must come before the swing.
  const float period = def.period > 0 ? def.period : length();
  const int n = std::max(2, def.keysPerPeriod);
  if (period <= 0) {
    warn("animation: swing of \"" + std::string(path) + "\" in clip \"" + name_ +
         "\" has no period (give one, or the clip's length first)");
    return *this;
  }
  // Keys across the whole clip (at least one period), so a clip of two periods swings twice.
  const float end = std::max(period, length());
  const float step = period / static_cast<float>(n);
  // The small tolerance stops rounding from adding a step: 1 s at 0.0625 s a step is 16 steps, not
  // 17. A 1.2 s clip needs 19.2, so 20, and the last key is held to 1.2.
  const int count = static_cast<int>(std::ceil(end / step - 1e-4f));
  for (int i = 0; i <= count; ++i) {
    const float t = std::min(end, static_cast<float>(i) * step);
    // With a period of 1 and no phase, the key at 0.25 has a sine of 1, the full amplitude; a
    // phase of 0.5 turns it to -1.
    const float s = std::sin(6.28318530718f * (t / period + def.phase));
    euler(path, t, def.center + def.amplitude * s);
  }
  return *this;
}

AnimationClip& AnimationClip::event(float time, std::string function) {
  // Searching for the upper bound puts an event after those of the same time, so they keep the
  // order of the calls. A negative time lands in front and is stored as 0.
  auto it = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, AnimationEvent{.time = std::max(0.0f, time), .function = std::move(function)});
  return *this;
}

// An output whose channel has no keys is left untouched, so callers must go by the returned bits:
// position and scale without rotation give 1 + 4 = 5.
int AnimationClip::sample(const Track& track, float t, Vec3& pos, Quat& rot, Vec3& scale) {
  int has = 0;
  if (!track.position.empty()) {
    pos = detail::blendVec(track.position, track.positionInterp, t, detail::segment(track.position, t));
    has |= 1;
  }
  if (!track.rotation.empty()) {
    rot = detail::blendQuat(track.rotation, track.rotationInterp, t, detail::segment(track.rotation, t));
    has |= 2;
  }
  if (!track.scale.empty()) {
    scale = detail::blendVec(track.scale, track.scaleInterp, t, detail::segment(track.scale, t));
    has |= 4;
  }
  return has;
}

}  // namespace eng
