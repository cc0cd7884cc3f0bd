// A variant of the follow rig that glides between fixed points: the forward point, the back-up point
// and the car point, always looking at the look-at point.
#pragma once

#include "platform/core/Component.h"

class CameraHandler : public eng::Component {
 public:
  eng::ObjectRef target, MoveForwardPos, MoveBackPos, CarAngle;
  bool isSideView = false;
  float distance = 10, height = 5, heightDamping = 2, rotationDamping = 3;  ///< declared, not used

  void lateUpdate() override;
  void inspect(eng::Inspector& out) const override;
};
