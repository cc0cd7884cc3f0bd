// Timed calls: named callbacks on a component, once or repeating, on scaled time.
#include "platform/core/Engine.h"

#include <algorithm>
#include <iterator>

namespace eng {

void Engine::addTimedCall(Component& owner, std::string name, float delay, float interval,
                          std::function<void()> fn) {
  // The due time is absolute and a negative delay counts as zero. The rising order number breaks
  // ties, so calls with equal due times run in the order they were added.
  timedCalls_.push_back({owner.id_, std::move(name), time_.time + std::max(0.0f, delay), interval,
                         std::move(fn), timedOrder_++});
}

// Only sets flags and erases nothing, because a callback may cancel while runTimedCalls is walking
// dueScratch_. Flagging there also stops a call that is due in the same pass, or the running one
// from repeating.
void Engine::cancelTimedCalls(const Component& owner, std::string_view name, bool all) {
  auto match = [&](const TimedCall& t) { return t.owner == owner.id_ && (all || t.name == name); };
  for (auto& t : timedCalls_)
    if (match(t)) t.cancelled = true;
  for (auto& t : dueScratch_)
    if (match(t)) t.cancelled = true;
}

bool Engine::hasTimedCall(const Component& owner, std::string_view name) const {
  for (const auto& t : timedCalls_)
    if (!t.cancelled && t.owner == owner.id_ && t.name == name) return true;
  return false;
}

void Engine::runTimedCalls() {
  if (timedCalls_.empty()) return;
  const double now = time_.time;
  // Move the due calls out (calls made while running land in timedCalls_ for later frames).
  auto due = [&](const TimedCall& t) { return t.cancelled || t.due <= now; };
  auto split = std::stable_partition(timedCalls_.begin(), timedCalls_.end(),
                                     [&](const TimedCall& t) { return !due(t); });
  if (split == timedCalls_.end()) return;
  dueScratch_.clear();
  std::move(split, timedCalls_.end(), std::back_inserter(dueScratch_));
  timedCalls_.erase(split, timedCalls_.end());
  std::stable_sort(dueScratch_.begin(), dueScratch_.end(), [](const TimedCall& a, const TimedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (size_t i = 0; i < dueScratch_.size(); ++i) {
    if (dueScratch_[i].cancelled || !resolveComponent(dueScratch_[i].owner)) continue;
    std::function<void()> fn = std::move(dueScratch_[i].fn);
    fn();
    // The callback may have cancelled this call or lost its owner, so both are checked again.
    TimedCall& t = dueScratch_[i];
    if (t.interval >= 0 && !t.cancelled && resolveComponent(t.owner)) {
      // Steps from the scheduled time, not from now, so lateness does not add up: due 1.0,
      // interval 0.5, run at 1.2 gives 1.5. A negative interval means once; the minimum step keeps
      // due moving at interval 0.
      t.due += std::max(t.interval, 1e-4f);
      t.fn = std::move(fn);
      timedCalls_.push_back(std::move(t));
    }
  }
  dueScratch_.clear();
}

}  // namespace eng
