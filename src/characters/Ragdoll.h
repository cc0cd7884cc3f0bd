// A ragdoll is the rigid bodies of a character's part hierarchy: held kinematic while animated,
// released to physics when the character is knocked down.
#pragma once

#include "platform/core/Math.h"

namespace eng {
class GameObject;
}

namespace ragdoll {

/// Every rigid body of `root` and its descendants kinematic (true) or dynamic (false).
void setHeld(eng::GameObject& root, bool held);
/// Releases every body and gives each the same impulse, in the order the hierarchy lists them.
void release(eng::GameObject& root, eng::Vec3 impulse);
/// The solid colliders of `root`'s bones never collide with each other (call once the bones are
/// built). Joined bones already pass through each other; the rest only pushed limbs apart where
/// they hang side by side, and their contacts cost more than a fallen body's touches on the ground.
void ignoreSelfCollision(eng::GameObject& root);

}  // namespace ragdoll
