// The trailing step shared by the follow cameras: yaw and height eased towards the target's,
// the camera set `distance` behind a pivot along that yaw, looking at the target.
#pragma once

#include "platform/core/Math.h"

namespace eng {
class Transform;
}

namespace followrig {

struct Trail {
  float distance, height, heightDamping, rotationDamping;
};

/// Damping factors above 1 a frame are clamped to 1.
void trail(eng::Transform& camera, const eng::Transform& target, eng::Vec3 pivot, const Trail& rig, float dt);

}  // namespace followrig
