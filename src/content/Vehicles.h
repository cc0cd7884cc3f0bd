// The player's drivable vehicles: a jeep (its chassis collider is the object "JeepCollider") and a
// bike, each with the driving component, the vehicle motor, the boarding turn and the collision
// handler.
#pragma once

#include "platform/core/Engine.h"

namespace content {

eng::GameObject& buildCar(eng::Engine& e, eng::Vec3 position, float yaw);
eng::GameObject& buildBike(eng::Engine& e, eng::Vec3 position, float yaw);

}  // namespace content
