// A simple fixed-angle follower with a short shake.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

// Holds the settings and running state of the follower. lateUpdate() eases posCamera and angleCam
// from their last values, so both must persist between frames, and shake is the switch by which
// ShakeCamera() takes over from the normal follow.
class CameraFollow : public eng::Component {
 public:
  static CameraFollow* instance();

  eng::ObjectRef target;
  float angle = 15;
  // Added to the target's z: with -4, a target at z 10 puts the camera at z 6.
  float distance = -4;
  float height = 2.5f;
  eng::Vec3 posCamera{0};
  eng::Vec3 angleCam{0};
  bool shake = false;

  void ActiveShake();
  void Reset();
  eng::Routine ShakeCamera();

  void start() override;
  void lateUpdate() override;
  void onDestroy() override;

  static constexpr std::tuple inspected{
      eng::field("target", &CameraFollow::target),       eng::field("angle", &CameraFollow::angle),
      eng::field("distance", &CameraFollow::distance),   eng::field("height", &CameraFollow::height),
      eng::field("posCamera", &CameraFollow::posCamera), eng::field("shake", &CameraFollow::shake)};
};
