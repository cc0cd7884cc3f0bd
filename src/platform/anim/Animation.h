// The clip-based animation player: clips added by name, played at once or cross-faded, each with
// its own speed, time and weight. The AnimationSystem samples it once per frame, after tweens;
// clip events send their message to this object's components. A missing clip name is reported
// by the return value (false / null), never by a crash; callers log their own message.
// Where the playing clips' weights add up to less than 1 the pose blends towards the rest pose
// (the parts' local transforms when first animated); channels no clip keys are never written.
// Disabling the component stops it advancing and writing transforms (used when a ragdoll takes over).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/ClipMixer.h"
#include "platform/core/Component.h"

namespace eng {

struct AnimationDef {
  std::vector<AnimationClipPtr> clips = {};  ///< added under their own names
  std::string playAutomatically = {};        ///< clip played when the component wakes; "" for none
};

class Animation final : public Component, public detail::Animated {
 public:
  explicit Animation(AnimationDef def = {});

  /// Adds `clip` under its own name (or `name`), replacing a clip of that name. Null for a null clip.
  AnimationState* addClip(AnimationClipPtr clip);
  AnimationState* addClip(AnimationClipPtr clip, std::string name);
  bool removeClip(std::string_view name);
  /// The clip added under `name`, or null.
  AnimationClipPtr clip(std::string_view name) const;
  int clipCount() const { return mixer_.count(); }

  /// The state of the clip `name`, or null. Pointers stay valid until that clip is removed.
  AnimationState* state(std::string_view name);
  const AnimationState* state(std::string_view name) const;

  /// Plays `name` at full weight at once and stops every other clip. A clip that is already
  /// playing keeps its time; a stopped one starts from 0. False when there is no such clip.
  bool play(std::string_view name);
  /// Fades `name` in and every other playing clip out, linearly over `fadeTime` seconds.
  bool crossFade(std::string_view name, float fadeTime = 0.3f);
  /// Stops every clip (the pose stays as last written).
  void stop();
  bool stop(std::string_view name);
  /// The clip is advancing (also while it fades out).
  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;
  /// Name of the clip being played or faded to; "" when none.
  std::string_view currentClip() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void inspect(DumpWriter& out) const override;
  void animate(float dt) override;

 private:
  detail::ClipMixer mixer_;
  std::string playAutomatically_;
};

}  // namespace eng
