// Samples every enabled animation player and animator once per frame, on scaled time, after the
// tweens (order 200) in the frame's after-update phase. Players register themselves while enabled.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/anim/ClipMixer.h"
#include "platform/core/System.h"

namespace eng {

class AnimationSystem : public System {
 public:
  int order() const override { return SystemOrder::kAnimation; }
  void afterUpdate(float dt) override;

  // Used by Animation and Animator.
  void add(detail::Animated& a);
  void remove(detail::Animated& a);
  /// Players currently sampled each frame.
  size_t activeCount() const { return count_; }

 private:
  std::vector<detail::Animated*> list_;
  size_t count_ = 0;
  bool holes_ = false;
};

}  // namespace eng
