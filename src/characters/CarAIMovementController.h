// A traffic car (tagged "Car") on its looped route. The path mover on the car does the driving; this
// component only decides when that runs: held while the goat on foot is within 10 units, frozen
// while the player is more than 50 away, woken again within 50. Rammed by the player's vehicle, it
// scores a car hit once and leaves its route for good.
#pragma once

#include "platform/core/Component.h"
#include "world/TrafficCarHit.h"

class CarAIMovementController final : public eng::Component, public TrafficCarHit {
 public:
  static constexpr float kHoldDistance = 10;    ///< the goat on foot closer than this holds the car
  static constexpr float kFreezeDistance = 50;  ///< the player farther than this freezes it

  bool _isCollision = false;          ///< rammed: no more movement decisions
  float dis = 0;                      ///< distance to the look-at point in the latest frame
  bool _isAnimating = true;           ///< within range; the route is meant to run (paused or not)
  bool _isPause = true;               ///< held for the goat
  eng::ObjectRef _lookAtTransform;    ///< "CamLookAt", the point that travels with the player

  void PauseMovement();
  void resumeMovement();
  void EnableMovement();
  void DisableMovement();
  void OnCarhit() override;
  bool isCarHit() const override { return _isCollision; }

  void start() override;
  void update() override;
  void inspect(eng::Inspector& out) const override;
};
