// Walks an animal along a fixed route of scene points, one step per physics step, keeping its own
// height; with `loop` it heads straight back to the first point after the last and goes round again.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Handle.h"

namespace eng {
class Transform;
}

class AnimalBackAndForthMovement : public eng::Component {
 public:
  std::vector<eng::ObjectRef> waypoint;  ///< the route's points, in order (scene data)
  float speed = 1;                       ///< units per second along the animal's forward axis
  int currentWaypoint = 0;               ///< the point being approached
  bool loop = true;
  eng::Transform* _myTransform = nullptr;  ///< this animal's own transform
  float playerDistance = 0;                ///< never updated; read only by IsPlayerInRegion

  /// One movement step along the route.
  void AutoWaypoint();
  bool IsPlayerInRegion(float rArea) const { return playerDistance < rArea; }

  void start() override;
  void fixedUpdate() override;

  static constexpr std::tuple inspected{eng::field("waypoint", &AnimalBackAndForthMovement::waypoint),
                                        eng::field("speed", &AnimalBackAndForthMovement::speed),
                                        eng::field("currentWaypoint", &AnimalBackAndForthMovement::currentWaypoint),
                                        eng::field("loop", &AnimalBackAndForthMovement::loop),
                                        eng::field("playerDistance", &AnimalBackAndForthMovement::playerDistance)};
};
