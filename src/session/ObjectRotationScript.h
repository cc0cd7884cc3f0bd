// The boarding turn of a vehicle: three full turns about the vertical axis in one second.
#pragma once

#include "platform/core/Component.h"

class ObjectRotationScript : public eng::Component {
 public:
  void RotateCarForAnimation();
};
