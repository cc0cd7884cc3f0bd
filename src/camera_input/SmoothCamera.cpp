/*
 * Chooses a pivot each late frame from the target, the side point or the car point, then leaves
 * easing, placing and turning to followrig::trail().
 */
#include "camera_input/SmoothCamera.h"

#include "camera_input/FollowRig.h"
#include "platform/core/Engine.h"
#include "session/GlobalVariables.h"

using followrig::pos;
using followrig::resolve;
using followrig::vehicleControlled;

void SmoothCamera::lateUpdate() {
  resolve(target, "CamLookAt");
  resolve(target2, "Target2");
  resolve(CarAngle, "carAngle");
  if (!target) return;
  isSideView = !GlobalVariables::g_bIsMoveBack;
  const float dt = engine().time().deltaTime;
  const eng::Vec3 t = pos(target);
  eng::Vec3 pivot = t;
  if (vehicleControlled()) {
    // The lean starts afresh from the target each frame and does not build up: at 0.02 s the pivot
    // lies a tenth of the way to the mark.
    if (CarAngle) pivot = eng::lerpClamped(t, pos(CarAngle), 5 * dt);
  } else if (isSideView && target2) {
    pivot = eng::lerpClamped(t, pos(target2), 5 * dt);
  }
  followrig::trail(transform(), target->transform(), pivot, {distance, height, heightDamping, rotationDamping}, dt);
}
