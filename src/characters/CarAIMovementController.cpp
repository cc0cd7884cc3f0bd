#include "characters/CarAIMovementController.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/WaypointPath.h"
#include "platform/physics/PathMover.h"
#include "platform/tween/Tween.h"
#include "session/Session.h"

namespace {

bool playerOnFoot() { return Session::inGameplay() && Session::controller() == eGAME_CONTROLLER::Character; }

float segmentDistance(eng::Vec3 p, eng::Vec3 a, eng::Vec3 b) {
  const eng::Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-12f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, a + ab * t);
}

}  // namespace

void CarAIMovementController::start() {
  if (!_lookAtTransform) _lookAtTransform = engine().find("CamLookAt");
}

void CarAIMovementController::update() {
  if (_isCollision) return;
  eng::GameObject* look = _lookAtTransform.get();
  if (!look) return;
  const eng::Vec3 at = look->transform().position();
  const float d = glm::distance(transform().position(), at);
  dis = d;
  // Every comparison is strict: exactly 10 neither holds nor releases, exactly 50 neither
  // freezes nor wakes.
  if (_isAnimating) {
    // Whether the goat is on foot matters only near a hold or a release: asked only then.
    if (d < kHoldDistance && !_isPause && playerOnFoot()) {
      _isPause = true;
      PauseMovement();
    }
    if (dis > kHoldDistance && _isPause && playerOnFoot()) {
      _isPause = false;
      resumeMovement();
    }
    // Out of range only if the route ahead cannot bring it back within range either.
    if (dis > kFreezeDistance && rangeSide(d, at) > 0) {
      PauseMovement();
      _isAnimating = false;
    }
  } else if (rangeSide(d, at) < 0) {
    _isPause = false;
    resumeMovement();
    _isAnimating = true;
  }
}

void CarAIMovementController::readRoute() {
  static const std::string kNoRoute;
  const eng::PathMover* mover = getComponent<eng::PathMover>();
  const std::string& name = mover ? mover->pathName() : kNoRoute;
  if (routeRead_ && name == routeName_) return;
  routeRead_ = true;
  routeName_ = name;
  route_.clear();
  routeClosed_ = false;
  routeReach_ = -1;
  if (const eng::WaypointPath* path = mover ? eng::WaypointPath::find(name) : nullptr) {
    route_ = path->worldPoints();
    routeClosed_ = path->closed;
  }
}

float CarAIMovementController::routeDistance(eng::Vec3 at) {
  readRoute();
  if (route_.empty()) return std::numeric_limits<float>::infinity();
  float best = glm::distance(at, route_[0]);
  for (size_t i = 0; i + 1 < route_.size(); ++i) best = std::min(best, segmentDistance(at, route_[i], route_[i + 1]));
  if (routeClosed_ && route_.size() > 2) best = std::min(best, segmentDistance(at, route_.back(), route_[0]));
  return best;
}

int CarAIMovementController::rangeSide(float carDistance, eng::Vec3 look) {
  auto side = [](float reach) { return reach < kFreezeDistance ? -1 : reach > kFreezeDistance ? 1 : 0; };
  if (carDistance < kFreezeDistance) return -1;
  readRoute();
  if (route_.empty()) return side(carDistance);
  // What was worked out last still answers while the look-at point has not moved far enough to
  // carry the route across the freeze distance (a margin keeps rounding from deciding).
  if (routeReach_ >= 0) {
    const float moved = glm::distance(look, routeFrom_);
    constexpr float kMargin = 1e-3f;
    if (routeReach_ - moved > kFreezeDistance + kMargin) return side(carDistance);
    if (routeReach_ + moved < kFreezeDistance - kMargin) return -1;
  }
  routeReach_ = routeDistance(look);
  routeFrom_ = look;
  return side(std::min(carDistance, routeReach_));
}

void CarAIMovementController::PauseMovement() {
  if (auto* mover = getComponent<eng::PathMover>()) mover->pause();
  eng::tween::setPaused(gameObject(), true);
}

void CarAIMovementController::resumeMovement() {
  if (auto* mover = getComponent<eng::PathMover>()) mover->resume();
}

// Restarts the route instead of continuing it, and leaves _isCollision as it is.
void CarAIMovementController::EnableMovement() {
  if (auto* mover = getComponent<eng::PathMover>()) mover->startFromBeginning();
  eng::tween::setPaused(gameObject(), false);
}

void CarAIMovementController::DisableMovement() {
  if (auto* mover = getComponent<eng::PathMover>()) mover->stop();
  eng::tween::stop(gameObject());
}

void CarAIMovementController::OnCarhit() {
  _isCollision = true;
  Session::reportKnockDown(Session::KnockDown::Car,
                           transform().position() + eng::Vec3(0, 1.8f, 0));  // the "+25" over its roof
  DisableMovement();
}
