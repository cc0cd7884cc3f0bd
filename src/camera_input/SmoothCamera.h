// A variant of the follow rig: trails a pivot that leans towards a side point while the goat backs
// up and towards a car point while a vehicle is driven.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class SmoothCamera : public eng::Component {
 public:
  // Dumps and scripts name this component with three o's, as it was first spelled.
  std::string typeName() const override { return "SmooothCamera"; }
  eng::ObjectRef target, target2, CarAngle;  ///< "CamLookAt", "Target2", "carAngle" when unset
  float distance = 10, height = 5, heightDamping = 2, rotationDamping = 3;
  bool isSideView = false;

  void lateUpdate() override;

  static constexpr std::tuple inspected{
      eng::field("target", &SmoothCamera::target),     eng::field("target2", &SmoothCamera::target2),
      eng::field("CarAngle", &SmoothCamera::CarAngle), eng::field("distance", &SmoothCamera::distance),
      eng::field("height", &SmoothCamera::height),     eng::field("isSideView", &SmoothCamera::isSideView)};
};
