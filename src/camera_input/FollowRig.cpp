#include "camera_input/FollowRig.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "session/eGAME_STATE.h"

namespace followrig {

void trail(eng::Transform& cam, const eng::Transform& target, eng::Vec3 pivot, const Trail& rig, float dt) {
  const eng::Vec3 t = target.position();
  float yaw = cam.eulerAngles().y;
  yaw += eng::deltaAngle(yaw, target.eulerAngles().y) * eng::clamp01(rig.rotationDamping * dt);  // the short way round
  const float height = eng::lerpClamped(cam.position().y, t.y + rig.height, rig.heightDamping * dt);
  eng::Vec3 p = pivot - eng::quatFromEuler({0, yaw, 0}) * eng::kForward * rig.distance;
  p.y = height;
  cam.setPosition(p);
  cam.lookAt(t);
}

void resolve(eng::ObjectRef& ref, const char* name) {
  if (!ref) ref = eng::engine().find(name);
}

eng::Vec3 pos(const eng::ObjectRef& r) { return r->transform().position(); }

bool vehicleControlled() { return currentGameController() != eGAME_CONTROLLER::Character; }

}  // namespace followrig
