// A variant of the follow rig: trails a pivot that leans towards a side point while the goat backs
// up and towards a car point while a vehicle is driven.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Inspector.h"

class SmooothCamera : public eng::Component {
 public:
  eng::ObjectRef target, target2, CarAngle;  ///< "CamLookAt", "Target2", "carAngle" when unset
  float distance = 10, height = 5, heightDamping = 2, rotationDamping = 3;
  bool isSideView = false;

  void lateUpdate() override;

  static constexpr std::tuple inspected{
      eng::field("target", &SmooothCamera::target),     eng::field("target2", &SmooothCamera::target2),
      eng::field("CarAngle", &SmooothCamera::CarAngle), eng::field("distance", &SmooothCamera::distance),
      eng::field("height", &SmooothCamera::height),     eng::field("isSideView", &SmooothCamera::isSideView)};
};
