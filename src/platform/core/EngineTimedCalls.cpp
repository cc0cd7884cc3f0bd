// Timed calls: named callbacks on a component, once or repeating, on scaled time (or real time).
#include <algorithm>
#include <iterator>

#include "platform/core/Engine.h"

namespace eng {

void Engine::addTimedCall(Component& owner, std::string name, float delay, float interval, std::function<void()> fn,
                          bool realTime) {
  const double now = realTime ? time_.realtimeSinceStartup : time_.time;
  timedCalls_.push_back(
      {owner.id_, std::move(name), now + std::max(0.0f, delay), interval, std::move(fn), timedOrder_++, realTime});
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
  // How long ago a call fell due, on its own clock (negative: not yet).
  auto late = [&](const TimedCall& t) { return (t.realTime ? time_.realtimeSinceStartup : time_.time) - t.due; };
  // Move the due calls out (calls made while running land in timedCalls_ for later frames).
  auto due = [&](const TimedCall& t) { return t.cancelled || late(t) >= 0; };
  auto split =
      std::stable_partition(timedCalls_.begin(), timedCalls_.end(), [&](const TimedCall& t) { return !due(t); });
  if (split == timedCalls_.end()) return;
  dueScratch_.clear();
  std::move(split, timedCalls_.end(), std::back_inserter(dueScratch_));
  timedCalls_.erase(split, timedCalls_.end());
  // The one due first runs first (on one clock: the earlier due time).
  std::stable_sort(dueScratch_.begin(), dueScratch_.end(), [&](const TimedCall& a, const TimedCall& b) {
    const double la = late(a), lb = late(b);
    return la != lb ? la > lb : a.order < b.order;
  });
  for (size_t i = 0; i < dueScratch_.size(); ++i) {
    if (dueScratch_[i].cancelled || !resolveComponent(dueScratch_[i].owner)) continue;
    std::function<void()> fn = std::move(dueScratch_[i].fn);
    fn();
    TimedCall& t = dueScratch_[i];
    if (t.interval >= 0 && !t.cancelled && resolveComponent(t.owner)) {
      t.due += std::max(t.interval, 1e-4f);
      t.fn = std::move(fn);
      timedCalls_.push_back(std::move(t));
    }
  }
  dueScratch_.clear();
}

}  // namespace eng
