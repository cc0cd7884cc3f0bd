// A pedestrian's state-machine animation: three per-person flags (walk, idle, run; walk wins, then
// idle) mirrored into the animator's "Walk", "Idle" and "Run", and one of eleven idle variations
// in "IdleNumber" so that a crowd does not move in step.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class CharacterAnimator : public eng::Component {
 public:
  bool walk = false, idle = false, run = false;  ///< scene data
  eng::Ref<eng::Animator> _self;

  /// "IdleNumber" = a whole number drawn from 0 to 10.
  void SetRandomIdleNumber();

  void start() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;

  static constexpr std::tuple inspected{
      eng::field("walk", &CharacterAnimator::walk), eng::field("idle", &CharacterAnimator::idle),
      eng::field("run", &CharacterAnimator::run), eng::field("_self", &CharacterAnimator::_self)};

 private:
  // Looked up once, then read and written every frame.
  eng::AnimatorParameter idleParam_{"Idle"}, walkParam_{"Walk"}, runParam_{"Run"};
};
