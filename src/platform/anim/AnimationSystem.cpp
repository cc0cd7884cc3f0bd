#include "platform/anim/AnimationSystem.h"

namespace eng {

void AnimationSystem::add(detail::Animated& a) {
  if (a.systemIndex_ >= 0) return;
  a.systemIndex_ = static_cast<int>(list_.size());
  list_.push_back(&a);
  ++count_;
}

void AnimationSystem::remove(detail::Animated& a) {
  if (a.systemIndex_ < 0) return;
  list_[a.systemIndex_] = nullptr;
  a.systemIndex_ = -1;
  --count_;
  holes_ = true;
}

void AnimationSystem::afterUpdate(float dt) {
  // Players enabled or disabled by event receivers join or leave safely: by index, holes closed after.
  for (size_t i = 0; i < list_.size(); ++i)
    if (detail::Animated* a = list_[i]) a->animate(dt);
  if (!holes_) return;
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
