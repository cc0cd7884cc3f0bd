// A variant of the follow rig: trails a pivot that leans towards a side point while the goat backs
// up and towards a car point while a vehicle is driven.
#pragma once

#include "platform/core/Component.h"

class SmooothCamera : public eng::Component {
 public:
  eng::ObjectRef target, target2, CarAngle;  ///< "CamLookAt", "Target2", "carAngle" when unset
  float distance = 10, height = 5, heightDamping = 2, rotationDamping = 3;
  bool isSideView = false;

  void lateUpdate() override;
  void inspect(eng::Inspector& out) const override;
};
