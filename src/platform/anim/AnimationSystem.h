// Samples every enabled animation player and animator once per frame, on scaled time, after the
// tweens (order 200) in the frame's after-update phase. Players register themselves while enabled.
// A player whose parts no camera sees (outside every view, farther than kAlwaysPosed from every
// eye) goes on with its clips' times, fades and events but does not write its pose: the pose is
// worked out from those again once it comes into view. Seen from afar (past kHalfRate, past
// kQuarterRate from the nearest eye) it writes its pose every second or every fourth frame, the
// players taking turns.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/anim/ClipMixer.h"
#include "platform/core/System.h"
#include "platform/render/Frustum.h"

namespace eng {

/// Where the scene is seen from: one per camera.
struct AnimationView {
  Vec3 eye{0};
  Mat4 viewProjection{1};
};

class AnimationSystem : public System {
 public:
  /// Within this distance of an eye a player always writes its pose (a character just beside or
  /// behind the camera may be let go as a ragdoll from it, or turned to in a moment).
  static constexpr float kAlwaysPosed = 12;
  /// Added to a player's reach: the camera moves after the animation in a frame.
  static constexpr float kViewMargin = 1.5f;
  static constexpr float kHalfRate = 20, kQuarterRate = 45;

  /// Fills the frame's views (installPlatform wires the scene's cameras). Without one, or with
  /// no views, every player writes its pose every frame.
  void setViews(std::function<void(std::vector<AnimationView>&)> views) { views_ = std::move(views); }

  int order() const override { return SystemOrder::kAnimation; }
  void afterUpdate(float dt) override;

  // Used by Animation and Animator.
  void add(detail::Animated& a);
  void remove(detail::Animated& a);
  /// Players currently sampled each frame.
  size_t activeCount() const { return count_; }
  /// Players no camera saw last frame (their pose was not written).
  size_t unseenCount() const { return unseen_; }

 private:
  /// 0: unseen; else the frame step its pose is written at (1, 2 or 4).
  int poseRate(const detail::Animated& a) const;

  std::function<void(std::vector<AnimationView>&)> views_;
  std::vector<AnimationView> frameViews_;
  std::vector<Frustum> frustums_;
  std::vector<Mat4> frustumOf_;  // the view-projection each frustum was taken from
  size_t unseen_ = 0;
  uint32_t frame_ = 0;
  std::vector<detail::Animated*> list_;
  size_t count_ = 0;
  bool holes_ = false;
};

}  // namespace eng
