// A traffic car (tagged "Car") on its looped route. The path mover on the car does the driving; this
// component only decides when that runs: held while the goat on foot is within 10 units, frozen
// while the player is more than 50 away from it and from every part of its route, woken again when
// the player comes within 50 of either. Rammed by the player's vehicle, it scores a car hit once
// and leaves its route for good.
//
// The route counts as well as the car: a car that drives off out of range on a loop that brings it
// back near the player keeps driving, so the traffic round a player who stands still goes round
// and comes by again. Only a car whose whole route lies far off stands, and as every car sharing
// its lane shares its route, it never holds up a car near the player.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "world/TrafficCarHit.h"

class CarAIMovementController final : public eng::Component, public TrafficCarHit {
 public:
  static constexpr float kHoldDistance = 10;  ///< the goat on foot closer than this holds the car
  /// The player farther than this from the car and from all of its route freezes it.
  static constexpr float kFreezeDistance = 50;

  bool _isCollision = false;        ///< rammed: no more movement decisions
  float dis = 0;                    ///< distance to the look-at point in the latest frame
  bool _isAnimating = true;         ///< within range; the route is meant to run (paused or not)
  bool _isPause = true;             ///< held for the goat
  eng::ObjectRef _lookAtTransform;  ///< "CamLookAt", the point that travels with the player

  void PauseMovement();
  void resumeMovement();
  void EnableMovement();
  void DisableMovement();
  void OnCarhit() override;
  bool isCarHit() const override { return _isCollision; }

  /// The nearest the car's route comes to `at`; infinity when the car has no route.
  float routeDistance(eng::Vec3 at);

  void start() override;
  void update() override;

  static constexpr std::tuple inspected{eng::field("_isCollision", &CarAIMovementController::_isCollision),
                                        eng::field("dis", &CarAIMovementController::dis),
                                        eng::field("_isAnimating", &CarAIMovementController::_isAnimating),
                                        eng::field("_isPause", &CarAIMovementController::_isPause),
                                        eng::field("_lookAtTransform", &CarAIMovementController::_lookAtTransform)};

 private:
  /// How the nearer of the car and its route lies to the freeze distance: -1 within, 1 beyond,
  /// 0 at exactly that distance.
  int rangeSide(float carDistance, eng::Vec3 look);
  void readRoute();

  bool routeRead_ = false;
  std::string routeName_;         // the path the points below were read from
  std::vector<eng::Vec3> route_;  // its world points (the route never changes in a session)
  bool routeClosed_ = false;
  // The route's nearest distance, worked out for the look-at point at routeFrom_. The look-at
  // point moving by m changes it by at most m, so it is worked out again only when that could
  // carry it across the freeze distance.
  float routeReach_ = -1;  // < 0: not worked out yet
  eng::Vec3 routeFrom_{0};
};
