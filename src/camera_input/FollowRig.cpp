#include "camera_input/FollowRig.h"

#include "platform/core/Transform.h"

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

}  // namespace followrig
