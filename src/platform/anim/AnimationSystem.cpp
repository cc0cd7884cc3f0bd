#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <cstring>

namespace eng {

void AnimationSystem::add(detail::Animated& a) {
  if (a.systemIndex_ >= 0) return;
  a.systemIndex_ = static_cast<int>(list_.size());
  list_.push_back(&a);
  ++count_;
}

void AnimationSystem::remove(detail::Animated& a) {
  if (a.systemIndex_ < 0) return;
  // The slot is emptied, not erased, so the indices of the other players and of a running loop
  // stay right.
  list_[a.systemIndex_] = nullptr;
  a.systemIndex_ = -1;
  --count_;
  holes_ = true;
}

// Returns 0 for out of view, or n to be posed every nth frame. Distances are compared squared,
// which saves a root, and the nearest camera decides.
int AnimationSystem::poseRate(const detail::Animated& a) const {
  Vec3 centre;
  float radius = 0;
  a.mixer_.reachSphere(centre, radius);
  radius += kViewMargin;
  float nearest2 = 1e30f;
  for (const AnimationView& v : frameViews_) {
    const Vec3 d = centre - v.eye;
    nearest2 = std::min(nearest2, glm::dot(d, d));
  }
  const float near = kAlwaysPosed + radius;
  // Closer than this the frustum test is skipped, so a nearby player is posed even when it is
  // behind the camera.
  if (nearest2 >= near * near) {
    bool inView = false;
    for (const Frustum& f : frustums_) inView = inView || f.intersects(centre, radius);
    if (!inView) return 0;
  }
  if (nearest2 > kQuarterRate * kQuarterRate) return 4;
  if (nearest2 > kHalfRate * kHalfRate) return 2;
  return 1;
}

void AnimationSystem::afterUpdate(float dt) {
  frameViews_.clear();
  if (views_) views_(frameViews_);
  // A view the same as last frame's keeps its planes.
  for (size_t v = 0; v < frameViews_.size(); ++v) {
    const Mat4& m = frameViews_[v].viewProjection;
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bit for bit, as a memo
    if (v < frustums_.size() && std::memcmp(&m, &frustumOf_[v], sizeof(Mat4)) == 0) continue;
    if (v >= frustums_.size()) {
      frustums_.emplace_back();
      frustumOf_.emplace_back();
    }
    frustums_[v] = Frustum::fromMatrix(m);
    frustumOf_[v] = m;
  }
  // poseRate tests every stored frustum, so those of cameras that have gone must be dropped.
  frustums_.resize(frameViews_.size());
  frustumOf_.resize(frameViews_.size());
  // Players enabled or disabled by event receivers join or leave safely: by index, holes closed after.
  unseen_ = 0;
  ++frame_;
  for (size_t i = 0; i < list_.size(); ++i) {
    detail::Animated* a = list_[i];
    if (!a) continue;
    // With no views at all everyone is posed each frame. Adding the index below spreads the work:
    // at rate 4, player 5 has its turn when frame_ is 3, 7, 11 and so on.
    const int rate = frameViews_.empty() ? 1 : poseRate(*a);
    // Coming into view it is posed at once, whatever its turn.
    a->seen_ = rate > 0 && (!a->wasInView_ || (frame_ + i) % static_cast<uint32_t>(rate) == 0);
    a->wasInView_ = rate > 0;
    unseen_ += rate == 0 ? 1 : 0;
    // Runs for unseen players too, so their clips keep time. Event receivers may change list_ in
    // here.
    a->animate(dt);
  }
  if (!holes_) return;
  // Slides the players down over the nulls and renumbers them: A, null, B becomes A, B, with B's
  // index going from 2 to 1.
  size_t w = 0;
  for (size_t r = 0; r < list_.size(); ++r) {
    if (!list_[r]) continue;
    list_[r]->systemIndex_ = static_cast<int>(w);
    list_[w++] = list_[r];
  }
  list_.resize(w);
  holes_ = false;
}

}  // namespace eng
