// Rigid-body physics on Bullet: the world and its queries (PhysicsWorld), bodies, colliders and
// triggers with contact events, joints for ragdolls, a raycast vehicle motor and a path mover.
#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/Install.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleMotor.h"
