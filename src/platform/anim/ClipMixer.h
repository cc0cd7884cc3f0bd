// Internal to the animation module: the clip blender that both Animation and Animator drive.
// It binds track paths to transforms once (again after structural changes), advances clip
// states, blends their poses by weight over the rest pose, writes local transforms and sends
// clip events. Nothing here allocates per frame once the player has warmed up.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace eng {

class AnimationSystem;
class Component;
class GameObject;

namespace detail {

class ClipMixer;

/// What the AnimationSystem advances once per frame.
class Animated {
 public:
  virtual ~Animated() = default;
  virtual void animate(float dt) = 0;

 protected:
  /// `mixer`: the player's own; its reach sphere (every part this player moves) tells whether any
  /// camera sees the player.
  explicit Animated(const ClipMixer& mixer) : mixer_(mixer) {}
  /// False while no camera sees the parts: times, fades and events go on, the pose is not written.
  bool seen() const { return seen_; }

 private:
  friend class eng::AnimationSystem;
  const ClipMixer& mixer_;
  int systemIndex_ = -1;
  bool seen_ = true;
  bool wasInView_ = true;
};

class ClipMixer {
 public:
  explicit ClipMixer(Component& owner) : owner_(owner) {}
  ClipMixer(const ClipMixer&) = delete;  // its states point back at it
  ClipMixer& operator=(const ClipMixer&) = delete;

  /// Adds a state for `clip` (which may be null: an empty state). Returns its index.
  int add(AnimationClipPtr clip, std::string name);
  void remove(int index);
  void clear();
  int find(std::string_view name) const;
  int count() const { return static_cast<int>(states_.size()); }
  AnimationState& state(int index) { return *states_[index]; }
  const AnimationState& state(int index) const { return *states_[index]; }

  /// At once: this state at full weight, the others stopped. Keeps its time if it is playing.
  void play(int index);
  /// Over `fadeLength` seconds this state's weight goes linearly to 1 and the others' to 0.
  void crossFade(int index, float fadeLength);
  void stop(int index);
  void stopAll();
  /// The enabled state with the highest weight heading up (fading in or settled), or -1.
  int leading() const;

  /// One frame: advance times and fades, write the blended pose (unless `writePose` is false),
  /// then send due events.
  void advance(float dt, bool writePose = true);
  /// Around the animated object, as far as the animated parts were from it when last looked up.
  void reachSphere(Vec3& centre, float& radius) const {
    centre = owner_.gameObject().transform().position();
    radius = reach_;
  }

 private:
  struct Binding {
    std::string path;
    GameObject* target = nullptr;  // good while the engine's structure serial stays as resolved
    HandleId restOf = {};          // which object the rest pose was taken from
    Vec3 restPosition{0}, restScale{1};
    Quat restRotation{1, 0, 0, 0};
    // Accumulated this frame, by channel.
    Vec3 position{0}, scale{0};
    Quat rotation{0, 0, 0, 0};
    float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
  };
  struct PoseShare {
    const AnimationState* state;
    float localTime, weight;
  };
  struct PendingEvent {
    AnimationClipPtr clip;  // keeps the clip alive if a receiver removes it
    uint32_t event;
  };

  /// The first enabled state in [i, n), or n.
  int nextEnabled(int i, int n) const {
    const std::unique_ptr<AnimationState>* s = states_.data();
    while (i < n && !s[i]->enabled.on_) ++i;
    return i;
  }
  uint32_t bindingFor(std::string_view path);
  void resolve();
  void collectEvents(const AnimationState& s, float t0, float t1, float wrapped);
  void accumulate(const AnimationState& s, float localTime, float weight);
  void writePose();
  void writeAlone(const AnimationState& s, float localTime);
  void sendEvents();

  Component& owner_;
  std::vector<std::unique_ptr<AnimationState>> states_;  // stable addresses for callers
  std::vector<Binding> bindings_;
  std::vector<PendingEvent> pending_;
  std::vector<PoseShare> toPose_;  ///< this frame's, kept to spare an allocation
  std::vector<const AnimationEvent*> warned_;
  uint64_t resolvedSerial_ = 0;
  float reach_ = 0;
  // Every state this mixer enabled lies in [enabledFrom_, enabledTo_); widen_ is set when one is
  // enabled from outside, which may be anywhere.
  int enabledFrom_ = 0, enabledTo_ = 0;
  bool widen_ = false;
};

}  // namespace detail
}  // namespace eng
