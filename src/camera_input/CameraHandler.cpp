/*
 * Each late frame this fills in missing scene marks, picks the one that fits the controller and
 * g_bIsMoveBack, eases the camera towards it and turns it to the target. Without a target the
 * camera stays put.
 */
#include "camera_input/CameraHandler.h"

#include "camera_input/FollowRig.h"
#include "platform/core/Engine.h"
#include "session/GlobalVariables.h"

using followrig::pos;
using followrig::resolve;
using followrig::vehicleControlled;

void CameraHandler::lateUpdate() {
  // Looked up before the target, so the jump below can use it in the same frame.
  resolve(MoveForwardPos, "MoveFrowardPos");
  if (!target) {
    target = engine().find("CamLookAt");
    if (target && MoveForwardPos) transform().setPosition(pos(MoveForwardPos));  // first sight: jump there
  }
  resolve(MoveBackPos, "MoveBackPos");
  resolve(CarAngle, "carAngle");
  if (!target) return;
  isSideView = !GlobalVariables::g_bIsMoveBack;
  const float dt = engine().time().deltaTime;
  eng::Transform& cam = transform();
  if (vehicleControlled()) {
    if (CarAngle) cam.setPosition(eng::lerpClamped(cam.position(), pos(CarAngle), dt));
  } else {
    // With g_bIsMoveBack false the camera heads for MoveBackPos, otherwise for MoveForwardPos.
    const eng::ObjectRef& to = isSideView ? MoveBackPos : MoveForwardPos;
    if (to) cam.setPosition(eng::lerpClamped(cam.position(), pos(to), 5 * dt));
  }
  cam.lookAt(pos(target));
}
