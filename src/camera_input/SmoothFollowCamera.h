// The gameplay camera: trails the look-at point from behind and above, turning smoothly after it,
// and swings to a fixed position while the goat backs up. Runs late in the frame. Solid scenery
// between the look-at point and the camera pulls the camera in front of it (FollowRig's Clearance).
#pragma once

#include "camera_input/FollowRig.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class SmoothFollowCamera : public eng::Component {
 public:
  // Dumps and scripts name this component with three o's, as it was first spelled.
  std::string typeName() const override { return "SmooothFollowCamera"; }
  eng::ObjectRef target;       ///< "CamLookAt" when unset
  eng::ObjectRef MoveBackPos;  ///< "MoveBackPos" when unset
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;

  void lateUpdate() override;

  static constexpr std::tuple inspected{eng::field("target", &SmoothFollowCamera::target),
                                        eng::field("MoveBackPos", &SmoothFollowCamera::MoveBackPos),
                                        eng::field("distance", &SmoothFollowCamera::distance),
                                        eng::field("height", &SmoothFollowCamera::height),
                                        eng::field("heightDamping", &SmoothFollowCamera::heightDamping),
                                        eng::field("rotationDamping", &SmoothFollowCamera::rotationDamping)};

  /// A short shake of the camera about its place (a hit): `strength` 0..1 scales how far it
  /// moves; it fades out over kShakeTime. A stronger shake replaces a weaker one under way.
  void Shake(float strength);
  static constexpr float kShakeTime = 0.3f;        ///< seconds
  static constexpr float kShakeAmplitude = 0.14f;  ///< metres at strength 1
  bool shaking() const { return shakeLeft_ > 0; }

  const followrig::Clearance& clearance() const { return clearance_; }

  /// Orbiting by the "CameraOrbit" axis (right stick, right-button mouse drag), reversed by the
  /// invert-camera option: degrees per second at full tilt, the furthest swing, and how fast the
  /// camera settles back behind once let go (share per second).
  static constexpr float kOrbitSpeed = 120, kOrbitLimit = 150, kOrbitReturn = 1.5f;
  float orbitYaw() const { return orbitYaw_; }

 private:
  followrig::Clearance clearance_;
  followrig::TrailMemo trailMemo_;
  eng::LastAnswer<eng::Vec3, eng::Quat> look_;  // the turn towards the look-at point
  // Where the rig alone would put the camera, and where it was put: the rig eases from its own
  // pose, not from the pulled-in one, unless something else has moved the camera since.
  eng::Vec3 rigPosition_{0}, placed_{0};
  bool placedOnce_ = false;
  float shakeLeft_ = 0, shakeStrength_ = 0;
  float orbitYaw_ = 0;
};
