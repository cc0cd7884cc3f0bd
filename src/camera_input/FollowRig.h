// What the follow cameras share: the trailing step (yaw and height eased towards the target's, the
// camera set `distance` behind a pivot along that yaw, looking at the target), and finding and
// reading the scene's camera marks.
#pragma once

#include "platform/core/Handle.h"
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

/// Finds the object by name while the reference is empty.
void resolve(eng::ObjectRef& ref, const char* name);
/// World position of a referenced object (which must be set).
eng::Vec3 pos(const eng::ObjectRef& ref);
/// Whether the player steers a vehicle rather than the goat.
bool vehicleControlled();

}  // namespace followrig
