#include "platform/anim/ClipMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/KeySampling.h"
#include "platform/core/Engine.h"

namespace eng::detail {

namespace {

constexpr float kEps = 1e-5f;
constexpr int kMaxPassesPerFrame = 4;  // a huge step fires an event a few times, not thousands

// Passes over `pos` (a point of a cycle, in [0, cycle]) while a clip's time moves from t0 (in
// [0, cycle)) to t1, unwrapped; `w` is t1 wrapped into the cycle, which becomes the next frame's t0,
// so a pass landing on a frame boundary is counted in exactly one frame. `fresh` also counts a
// point exactly at t0 (an event at the start of a clip that just started).
int passes(float t0, float t1, float w, float pos, float cycle, bool fresh) {
  if (cycle <= 0) return 0;
  int hits = (fresh && std::abs(pos - t0) < kEps) ? 1 : 0;
  const bool boundary = pos < kEps || pos > cycle - kEps;
  if (t1 >= t0) {
    const int wraps = static_cast<int>(std::floor(t1 / cycle));
    if (boundary)
      hits += wraps;
    else if (wraps == 0)
      hits += (pos > t0 && pos <= w) ? 1 : 0;
    else
      hits += (pos > t0 ? 1 : 0) + (wraps - 1) + (pos <= w ? 1 : 0);
  } else {
    const int wraps = static_cast<int>(-std::floor(t1 / cycle));
    if (boundary)
      hits += (t0 > 0 ? 0 : -1) - static_cast<int>(std::ceil(t1 / cycle)) + 1;  // k*cycle in [t1, t0)
    else if (wraps == 0)
      hits += (pos < t0 && pos >= w) ? 1 : 0;
    else
      hits += (pos < t0 ? 1 : 0) + (wraps - 1) + (pos >= w ? 1 : 0);
  }
  return std::clamp(hits, 0, kMaxPassesPerFrame);
}

int passesOnce(float t0, float t1, float e, bool fresh) {
  if (fresh && std::abs(e - t0) < kEps) return 1;
  if (t1 >= t0) return (e > t0 && e <= t1) ? 1 : 0;
  return (e >= t1 && e < t0) ? 1 : 0;
}

Quat aligned(Quat q, const Quat& reference) { return quat::dot(q, reference) < 0 ? -q : q; }

}  // namespace

uint32_t ClipMixer::bindingFor(std::string_view path) {
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].path == path) return static_cast<uint32_t>(i);
  bindings_.push_back(Binding{.path = std::string(path)});
  resolvedSerial_ = 0;
  return static_cast<uint32_t>(bindings_.size() - 1);
}

int ClipMixer::add(AnimationClipPtr clip, std::string name) {
  auto s = std::make_unique<AnimationState>();
  s->name_ = std::move(name);
  if (clip) {
    s->wrapMode = clip->wrapMode();
    s->bindings_.reserve(clip->tracks().size());
    s->cursors_.resize(clip->tracks().size());
    for (const Track& t : clip->tracks()) {
      const uint32_t b = bindingFor(t.path);
      if (std::find(s->bindings_.begin(), s->bindings_.end(), b) != s->bindings_.end()) s->oneTrackPerBinding_ = false;
      s->bindings_.push_back(b);
    }
  }
  s->clip_ = std::move(clip);
  s->enabled.widen_ = &widen_;
  states_.push_back(std::move(s));
  return static_cast<int>(states_.size() - 1);
}

void ClipMixer::remove(int index) {
  if (index < 0 || index >= count()) return;
  states_.erase(states_.begin() + index);
  enabledFrom_ = 0;
  enabledTo_ = count();
}

void ClipMixer::clear() {
  states_.clear();
  bindings_.clear();
  pending_.clear();
  resolvedSerial_ = 0;
  enabledFrom_ = enabledTo_ = 0;
}

int ClipMixer::find(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->name_ == name) return static_cast<int>(i);
  return -1;
}

void ClipMixer::play(int index) {
  for (int i = 0; i < count(); ++i) {
    AnimationState& s = *states_[i];
    if (i == index) continue;
    s.enabled.on_ = false;
    s.weight = 0;
    s.time = 0;
    s.fading_ = false;
  }
  AnimationState& s = *states_[index];
  if (!s.enabled) {
    s.time = 0;
    s.fresh_ = true;
    s.enabled.on_ = true;
  }
  s.weight = 1;
  s.fading_ = false;
  enabledFrom_ = index;
  enabledTo_ = index + 1;
}

void ClipMixer::crossFade(int index, float fadeLength) {
  if (fadeLength <= 0) {
    play(index);
    return;
  }
  // Asked again while already heading there (game code cross-fades every frame it walks):
  // the fade under way goes on rather than starting over, so it still ends on time.
  const AnimationState& target = *states_[index];
  if (target.enabled && (target.fading_ ? target.fadeTo_ >= 1 : target.weight >= 1)) {
    bool othersLeaving = true;
    for (int i = 0; i < count(); ++i)
      if (i != index && states_[i]->enabled && !states_[i]->fadingOut()) othersLeaving = false;
    if (othersLeaving) return;
  }
  auto fadeTo = [&](AnimationState& s, float to) {
    s.fadeFrom_ = s.weight;
    s.fadeTo_ = to;
    s.fadeLength_ = fadeLength;
    s.fadeElapsed_ = 0;
    s.fading_ = true;
  };
  for (int i = 0; i < count(); ++i) {
    AnimationState& s = *states_[i];
    if (i == index) continue;
    if (s.enabled) fadeTo(s, 0);
  }
  AnimationState& s = *states_[index];
  if (!s.enabled) {
    s.time = 0;
    s.weight = 0;
    s.fresh_ = true;
    s.enabled.on_ = true;
  }
  fadeTo(s, 1);
  enabledFrom_ = std::min(enabledFrom_, index);
  enabledTo_ = std::max(enabledTo_, index + 1);
}

void ClipMixer::stop(int index) {
  AnimationState& s = *states_[index];
  s.enabled.on_ = false;
  s.weight = 0;
  s.time = 0;
  s.fading_ = false;
}

void ClipMixer::stopAll() {
  for (int i = 0; i < count(); ++i) stop(i);
}

int ClipMixer::leading() const {
  int best = -1;
  float bestWeight = -1;
  for (int i = 0; i < count(); ++i) {
    const AnimationState& s = *states_[i];
    if (!s.enabled || s.fadingOut()) continue;
    const float w = s.fading_ ? s.fadeTo_ : s.weight;
    if (w > bestWeight) {
      best = i;
      bestWeight = w;
    }
  }
  return best;
}

void ClipMixer::resolve() {
  resolvedSerial_ = owner_.gameObject().engine().structureSerial();
  GameObject& root = owner_.gameObject();
  const Vec3 rootAt = root.transform().position();
  reach_ = 0;
  for (Binding& b : bindings_) {
    GameObject* o = nullptr;
    if (b.path.empty()) {
      o = &root;
    } else {
      o = root.findChild(b.path);
      if (!o && b.path.find('/') == std::string::npos) o = root.findDescendant(b.path);
    }
    if (o && o->destroyRequested()) o = nullptr;  // a removed part is skipped
    b.target = o;
    if (o) reach_ = std::max(reach_, glm::distance(rootAt, o->transform().position()));
    if (o && !(o->id() == b.restOf)) {
      const Transform& t = o->transform();
      b.restPosition = t.localPosition();
      b.restRotation = t.localRotation();
      b.restScale = t.localScale();
      b.restOf = o->id();
    }
  }
}

void ClipMixer::collectEvents(const AnimationState& s, float t0, float t1, float wrapped) {
  const AnimationClip& clip = *s.clip_;
  const auto& events = clip.events();
  if (events.empty()) return;
  const float len = clip.length();
  for (size_t i = 0; i < events.size(); ++i) {
    const float e = events[i].time;
    int hits = 0;
    switch (s.wrapMode) {
      case WrapMode::Loop:
        hits = passes(t0, t1, wrapped, e, len, s.fresh_);
        break;
      case WrapMode::PingPong:
        // Unfolded, a ping-pong cycle passes an inner point twice: going out and coming back.
        hits = passes(t0, t1, wrapped, e, 2 * len, s.fresh_);
        if (e > kEps && e < len - kEps) hits += passes(t0, t1, wrapped, 2 * len - e, 2 * len, s.fresh_);
        break;
      case WrapMode::Once:
      case WrapMode::ClampForever:
        hits = passesOnce(t0, t1, e, s.fresh_);
        break;
    }
    for (int h = 0; h < hits; ++h) pending_.push_back({s.clip_, static_cast<uint32_t>(i)});
  }
}

void ClipMixer::accumulate(const AnimationState& s, float localTime, float w) {
  const auto& tracks = s.clip_->tracks();
  for (size_t k = 0; k < tracks.size(); ++k) {
    Binding& b = bindings_[s.bindings_[k]];
    if (!b.target) continue;
    const Track& track = tracks[k];
    AnimationState::Cursor& at = s.cursors_[k];
    if (const int n = static_cast<int>(track.position.size())) {
      const Vec3 p = blendVec(track.position, n, track.positionInterp, localTime,
                              segment(track.position, n, localTime, at.position));
      b.position += p * w;
      b.positionWeight += w;
    }
    if (const int n = static_cast<int>(track.rotation.size())) {
      const Quat q = blendQuat(track.rotation, n, track.rotationInterp, localTime,
                               segment(track.rotation, n, localTime, at.rotation));
      // Blend in one hemisphere, so q and -q (the same rotation) do not cancel out.
      const Quat ref = b.rotationWeight > 0 ? b.rotation : b.restRotation;
      b.rotation += aligned(q, ref) * w;
      b.rotationWeight += w;
    }
    if (const int n = static_cast<int>(track.scale.size())) {
      const Vec3 sc =
          blendVec(track.scale, n, track.scaleInterp, localTime, segment(track.scale, n, localTime, at.scale));
      b.scale += sc * w;
      b.scaleWeight += w;
    }
  }
}

void ClipMixer::writeAlone(const AnimationState& s, float localTime) {
  // What accumulate and writePose make of one state at weight 1, without the sums: each sample as
  // it is, the rotation in the rest pose's hemisphere, then normalised.
  const auto& tracks = s.clip_->tracks();
  for (size_t k = 0; k < tracks.size(); ++k) {
    const Binding& b = bindings_[s.bindings_[k]];
    GameObject* o = b.target;
    if (!o) continue;
    const Track& track = tracks[k];
    AnimationState::Cursor& at = s.cursors_[k];
    Transform& t = o->transform();
    if (const int n = static_cast<int>(track.position.size())) {
      const Vec3 p = blendVec(track.position, n, track.positionInterp, localTime,
                              segment(track.position, n, localTime, at.position));
      if (p != t.localPosition()) t.setLocalPosition(p);
    }
    if (const int n = static_cast<int>(track.rotation.size())) {
      Quat q = blendQuat(track.rotation, n, track.rotationInterp, localTime,
                         segment(track.rotation, n, localTime, at.rotation));
      q = aligned(q, b.restRotation);
      const float d = quat::dot(q, q);
      if (d > 1e-12f) {
        q = quat::normalized(q, d);
        if (quat::differs(q, t.localRotation())) t.setLocalRotation(q);
      }
    }
    if (const int n = static_cast<int>(track.scale.size())) {
      const Vec3 sc =
          blendVec(track.scale, n, track.scaleInterp, localTime, segment(track.scale, n, localTime, at.scale));
      if (sc != t.localScale()) t.setLocalScale(sc);
    }
  }
}

void ClipMixer::writePose() {
  for (Binding& b : bindings_) {
    GameObject* o = b.target;
    if (o) {
      Transform& t = o->transform();
      // Weights short of 1 are made up from the rest pose; more than 1 are normalised.
      if (b.positionWeight > 0) {
        const Vec3 p = b.positionWeight >= 1 ? b.position / b.positionWeight
                                             : b.position + b.restPosition * (1 - b.positionWeight);
        if (p != t.localPosition()) t.setLocalPosition(p);
      }
      if (b.rotationWeight > 0) {
        Quat q = b.rotation;
        if (b.rotationWeight < 1) q += aligned(b.restRotation, q) * (1 - b.rotationWeight);
        if (glm::dot(q, q) > 1e-12f) {
          q = glm::normalize(q);
          if (q != t.localRotation()) t.setLocalRotation(q);
        }
      }
      if (b.scaleWeight > 0) {
        const Vec3 s = b.scaleWeight >= 1 ? b.scale / b.scaleWeight : b.scale + b.restScale * (1 - b.scaleWeight);
        if (s != t.localScale()) t.setLocalScale(s);
      }
    }
    b.position = Vec3(0);
    b.scale = Vec3(0);
    b.rotation = Quat(0, 0, 0, 0);
    b.positionWeight = b.rotationWeight = b.scaleWeight = 0;
  }
}

void ClipMixer::advance(float dt, bool pose) {
  // Only the states in the range this mixer enabled can be enabled, unless one was switched on from
  // outside since the last frame: then all are looked at.
  if (widen_) {
    widen_ = false;
    enabledFrom_ = 0;
    enabledTo_ = count();
  }
  const int n = std::min(enabledTo_, count());
  const int first = nextEnabled(enabledFrom_, n);
  if (first >= n) {
    enabledFrom_ = enabledTo_ = 0;  // none is enabled
    return;
  }
  if (owner_.gameObject().engine().structureSerial() != resolvedSerial_) resolve();
  // What each state adds to the pose is gathered during the pass and added up after it, once it is
  // known whether the pose is written: a clip that stops this frame leaves its pose for good, so
  // that pose is written even unseen.
  toPose_.clear();
  bool stopped = false;
  int last = first;  // the last enabled state (it may stop below: the range is only ever wider)

  for (int i = first; i < n; i = nextEnabled(i + 1, n)) {
    AnimationState& s = *states_[i];
    last = i;

    if (s.fading_) {
      s.fadeElapsed_ += dt;
      const float u = s.fadeLength_ > 0 ? std::min(1.0f, s.fadeElapsed_ / s.fadeLength_) : 1.0f;
      s.weight = s.fadeFrom_ + (s.fadeTo_ - s.fadeFrom_) * u;
      if (u >= 1) {
        s.fading_ = false;
        if (s.fadeTo_ <= 0) {
          stop(i);
          stopped = true;
          continue;
        }
      }
    }
    if (!s.clip_) {
      s.fresh_ = false;
      continue;
    }

    const float len = s.clip_->length();
    const float t0 = s.time;
    float t1 = t0 + dt * s.speed;
    bool ended = false;
    float local = 0;
    switch (s.wrapMode) {
      case WrapMode::Loop:
      case WrapMode::PingPong: {
        const float cycle = s.wrapMode == WrapMode::Loop ? len : 2 * len;
        float w = cycle > 0 ? t1 - cycle * std::floor(t1 / cycle) : 0;
        if (w >= cycle || w < 0) w = 0;  // float division can land a hair outside
        s.time = w;
        // Already within one cycle: a ping-pong comes back over its second half.
        local = s.wrapMode == WrapMode::PingPong && w > len ? 2 * len - w : w;
        break;
      }
      case WrapMode::Once:
        ended = (s.speed >= 0 && t1 >= len) || (s.speed < 0 && t1 <= 0);
        [[fallthrough]];
      case WrapMode::ClampForever:
        t1 = std::clamp(t1, 0.0f, len);
        s.time = local = t1;
        break;
    }
    if (!s.clip_->events().empty() && !s.fadingOut()) collectEvents(s, t0, t1, s.time);
    s.fresh_ = false;
    if (s.weight > 0) toPose_.push_back({&s, local, s.weight});
    if (ended) {
      stop(i);
      stopped = true;
    }
  }

  if (pose || stopped) {
    // Mostly one clip plays alone, outside any fade: its samples are the pose.
    if (toPose_.size() == 1 && toPose_[0].weight == 1 && toPose_[0].state->oneTrackPerBinding_) {
      writeAlone(*toPose_[0].state, toPose_[0].localTime);
    } else {
      for (const PoseShare& p : toPose_) accumulate(*p.state, p.localTime, p.weight);
      writePose();
    }
  }
  // Before the events: a receiver may play another state, which widens the range again.
  enabledFrom_ = first;
  enabledTo_ = last + 1;
  if (!pending_.empty()) sendEvents();
}

void ClipMixer::sendEvents() {
  GameObject& obj = owner_.gameObject();
  for (size_t i = 0; i < pending_.size(); ++i) {
    const AnimationClip& clip = *pending_[i].clip;
    const AnimationEvent& ev = clip.events()[pending_[i].event];
    if (!ev.sender) ev.sender = messages::findSender(ev.function);
    const int reached = ev.sender ? (*ev.sender)(obj) : 0;
    if (reached == 0 && std::find(warned_.begin(), warned_.end(), &ev) == warned_.end()) {
      warned_.push_back(&ev);
      owner_.engine().log().write("animation: event \"" + ev.function + "\" of clip \"" + clip.name() + "\" on \"" +
                                  obj.name() + "\" " +
                                  (ev.sender ? "reached no component" : "is not a registered message"));
    }
  }
  pending_.clear();
}

}  // namespace eng::detail
