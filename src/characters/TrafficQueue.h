// Keeps a traffic car from driving through the car in front of it on its lane. Several cars may
// share one route: the one in front can be held for the goat while the path mover would carry the
// next one straight through it, and once two stood at the same spot they would drive on as one
// merged car for good. This component waits behind it instead and carries on when the lane ahead
// is clear, if the traffic component means the car to drive. It waits the same way behind the
// player's car or bike standing in its lane and behind a wreck lying in it. (A car frozen far off
// holds up no one near the player: the cars of its lane share its route, so they freeze with it.)
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class CarAIMovementController;
namespace eng {
class PathMover;
}

class TrafficQueue : public eng::Component {
 public:
  static constexpr float kGap = 7;  ///< how far along the lane ahead is looked at (centre to centre, plus kLaneHalf)
  static constexpr float kLaneHalf = 1.5f;  ///< a car this close to the lane's line is in it

  bool mb_Queued = false;  ///< waiting behind another car

  /// Whether another traffic car under way, a wreck, or the player's car or bike stands in this
  /// car's lane within kGap ahead.
  bool carAhead() const;

  void lateUpdate() override;

  static constexpr std::tuple inspected{eng::field("mb_Queued", &TrafficQueue::mb_Queued)};

 private:
  /// The route's points and the other traffic cars, read once: neither changes during a session.
  void gather();

  bool gathered_ = false;
  std::vector<eng::Vec3> points_;
  bool closed_ = false;
  std::vector<eng::Ref<CarAIMovementController>> others_;
  eng::Ref<CarAIMovementController> ai_;  ///< this car's own, looked up once
  eng::Ref<eng::PathMover> mover_;
  // carAhead's stretch of lane ahead, worked out when first needed, with the position and route
  // point it was worked out from.
  mutable std::vector<eng::Vec3> stretch_;
  mutable eng::Vec3 stretchFrom_{0};
  mutable int stretchTarget_ = -1;
  mutable eng::Vec3 laneAt_{0};  // the last place asked about along that stretch, and the answer
  mutable bool laneIn_ = false, laneKnown_ = false;
  mutable int lastBlocker_ = -1;  // what carAhead last found in the lane (see there), -1 for nothing
};
