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

}  // namespace ragdoll
