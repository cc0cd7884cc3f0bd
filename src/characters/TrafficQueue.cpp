#include "characters/TrafficQueue.h"

#include <cstring>

#include "characters/CarAIMovementController.h"
#include "platform/core/Engine.h"
#include "platform/core/WaypointPath.h"
#include "platform/physics/PathMover.h"
#include "session/Session.h"

namespace {

eng::Vec3 flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

void TrafficQueue::gather() {
  gathered_ = true;
  ai_ = eng::Ref<CarAIMovementController>(getComponent<CarAIMovementController>());
  mover_ = eng::Ref<eng::PathMover>(getComponent<eng::PathMover>());
  if (const eng::PathMover* mover = mover_.get())
    if (const eng::WaypointPath* path = eng::WaypointPath::find(mover->pathName())) {
      points_ = path->worldPoints();
      closed_ = path->closed;
    }
  for (CarAIMovementController* other : engine().findComponents<CarAIMovementController>())
    if (&other->gameObject() != &gameObject()) others_.emplace_back(other);
}

bool TrafficQueue::carAhead() const {
  const eng::PathMover* mover = mover_.get();  // null (and no points) until gathered
  const std::vector<eng::Vec3>& points = points_;
  if (!mover || points.empty() || mover->pointCount() == 0) return false;

  // The lane ahead reaches at most kGap along the route, so nothing farther than kGap + kLaneHalf
  // from the car can be in it: most cars are ruled out before the stretch is worked out.
  const eng::Vec3 here = flat(transform().position());
  constexpr float kReach = kGap + kLaneHalf;
  auto near = [&](eng::Vec3 at) {
    const eng::Vec3 d = flat(at) - here;
    return glm::dot(d, d) < kReach * kReach;
  };

  // The stretch of lane ahead: from the car along its route, point by point, up to kGap. It follows
  // from where the car stands and the point it heads for alone (the route never changes), so a car
  // waiting in a queue keeps the one it worked out.
  std::vector<eng::Vec3>& stretch = stretch_;
  const int target = mover->targetPoint();
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bit for bit, as a memo
  if (stretchTarget_ != target || std::memcmp(&stretchFrom_, &here, sizeof here) != 0) {
    stretch.clear();
    stretchFrom_ = here;
    stretchTarget_ = target;
    laneKnown_ = false;
  }
  auto buildStretch = [&] {
    if (!stretch.empty()) return;
    stretch.push_back(here);
    float left = kGap;
    for (int i = 0; i < static_cast<int>(points.size()) && left > 0; ++i) {
      const eng::Vec3 next = flat(points[static_cast<size_t>((target + i) % static_cast<int>(points.size()))]);
      const float len = glm::distance(stretch.back(), next);
      if (len >= left) {
        stretch.push_back(stretch.back() + (next - stretch.back()) * (left / len));
        break;
      }
      stretch.push_back(next);
      left -= len;
      if (!closed_ && (target + i + 1) >= static_cast<int>(points.size())) break;
    }
  };

  auto inLaneOf = [&](eng::Vec3 at) {
    buildStretch();
    at = flat(at);
    for (size_t i = 0; i + 1 < stretch.size(); ++i) {
      const eng::Vec3 a = stretch[i], ab = stretch[i + 1] - a;
      const float len2 = glm::dot(ab, ab);
      const float t = len2 > 1e-6f ? glm::dot(at - a, ab) / len2 : 0.0f;
      // Strictly ahead of the car's own centre, not beside or behind it.
      if (i == 0 && t <= 0) continue;
      if (glm::distance(at, a + ab * glm::clamp(t, 0.0f, 1.0f)) < kLaneHalf) return true;
    }
    return false;
  };
  // The last place asked about keeps its answer while the stretch stays: a queued car asks about
  // the same standing car every frame.
  auto inLane = [&](eng::Vec3 at) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bit for bit, as a memo
    if (!laneKnown_ || std::memcmp(&laneAt_, &at, sizeof at) != 0) {
      laneAt_ = at;
      laneIn_ = inLaneOf(at);
      laneKnown_ = true;
    }
    return laneIn_;
  };
  const eng::Vec3 forward = flat(transform().forward());
  const int cars = static_cast<int>(others_.size());
  // Whether one of the others (0 to cars - 1, wrecks too), or the player's car (cars) or bike
  // (cars + 1), is in the lane. Each answer stands on its own, so the order they are asked in
  // changes nothing.
  auto blocks = [&](int who) {
    if (who < cars) {
      const CarAIMovementController* other = others_[static_cast<size_t>(who)].get();
      if (!other) return false;
      const eng::Transform& ot = other->transform();
      const eng::Vec3 at = ot.position();
      if (!near(at)) return false;
      // Of the cars on their routes only traffic going the same way: cars crossing at a junction
      // or in the other lane pass. A wreck lies however it was knocked, and blocks all the same.
      if (!other->_isCollision && glm::dot(flat(ot.forward()), forward) < 0.5f) return false;
      return inLane(at);
    }
    // The player's car and bike, parked in the lane or driven in it, whichever way they face: the
    // path mover would carry the traffic car through them without a contact.
    const eng::GameObject* v = Session::vehicle(who == cars ? eGAME_CONTROLLER::Car : eGAME_CONTROLLER::Bike);
    if (!v || !v->activeInHierarchy()) return false;
    const eng::Vec3 at = v->transform().position();
    return near(at) && inLane(at);
  };
  // A car waiting in a queue is most likely still held by what held it last: that is asked first.
  const int last = lastBlocker_;
  if (last >= 0 && last < cars + 2 && blocks(last)) return true;
  for (int who = 0; who < cars + 2; ++who)
    if (who != last && blocks(who)) {
      lastBlocker_ = who;
      return true;
    }
  lastBlocker_ = -1;
  return false;
}

void TrafficQueue::lateUpdate() {
  if (!gathered_) gather();
  CarAIMovementController* ai = ai_.get();
  eng::PathMover* mover = mover_.get();
  if (!ai || !mover || ai->_isCollision) return;
  // A car standing still for its traffic component (frozen far off, or held for the goat) cannot
  // run into anything: it looks ahead again once it drives, in the same frame it starts.
  if (!mb_Queued && !mover->isMoving()) return;
  const bool blocked = carAhead();
  if (blocked) {
    if (mover->isMoving()) mover->pause();
    mb_Queued = true;
  } else if (mb_Queued) {
    mb_Queued = false;
    // Drive on only if the traffic component has the car driving (not held, not frozen).
    if (ai->_isAnimating && !ai->_isPause && mover->isPaused()) mover->resume();
  }
}
