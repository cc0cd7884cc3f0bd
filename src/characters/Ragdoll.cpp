/*
 * Switches all rigid bodies under a root between kinematic and dynamic, with an optional push on
 * release.
 */
#include "characters/Ragdoll.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"

namespace ragdoll {

void setHeld(eng::GameObject& root, bool held) {
  std::vector<eng::RigidBody*> bodies;
  root.getComponentsInChildren(bodies, true);
  for (eng::RigidBody* rb : bodies) rb->setKinematic(held);
}

void release(eng::GameObject& root, eng::Vec3 impulse) {
  std::vector<eng::RigidBody*> bodies;
  root.getComponentsInChildren(bodies, true);
  for (eng::RigidBody* rb : bodies) {
    // Must come before the push, since a kinematic body does not respond to forces.
    rb->setKinematic(false);
    rb->addForce(impulse, eng::ForceMode::Impulse);
  }
}

}  // namespace ragdoll
