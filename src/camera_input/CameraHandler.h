// A variant of the follow rig that glides between fixed points: the forward point, the back-up point
// and the car point, always looking at the look-at point.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class CameraHandler : public eng::Component {
 public:
  eng::ObjectRef target, MoveForwardPos, MoveBackPos, CarAngle;
  bool isSideView = false;
  float distance = 10, height = 5, heightDamping = 2, rotationDamping = 3;  ///< declared, not used

  void lateUpdate() override;

  static constexpr std::tuple inspected{
      eng::field("target", &CameraHandler::target), eng::field("MoveForwardPos", &CameraHandler::MoveForwardPos),
      eng::field("MoveBackPos", &CameraHandler::MoveBackPos), eng::field("CarAngle", &CameraHandler::CarAngle),
      eng::field("isSideView", &CameraHandler::isSideView)};
};
