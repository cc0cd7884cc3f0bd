// What the player's vehicle needs of a traffic car (CarAIMovementController): whether it has
// already been hit, and the hit itself. The traffic car component implements this beside
// eng::Component, so the vehicle's handler finds it on the car with getComponent<TrafficCarHit>().
#pragma once

class TrafficCarHit {
 public:
  virtual ~TrafficCarHit() = default;
  /// The car's `_isCollision`: already knocked off its path.
  virtual bool isCarHit() const = 0;
  /// Marks the car, scores a car hit and stops its path movement.
  virtual void OnCarhit() = 0;
};
