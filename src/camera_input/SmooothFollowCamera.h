// The gameplay camera: trails the look-at point from behind and above, turning smoothly after it,
// and swings to a fixed position while the goat backs up. Runs late in the frame.
#pragma once

#include "platform/core/Component.h"

class SmooothFollowCamera : public eng::Component {
 public:
  eng::ObjectRef target;       ///< "CamLookAt" when unset
  eng::ObjectRef MoveBackPos;  ///< "MoveBackPos" when unset
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;

  void lateUpdate() override;
  void inspect(eng::Inspector& out) const override;
};
