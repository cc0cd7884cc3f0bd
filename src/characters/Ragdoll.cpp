/*
 * Switches a whole hierarchy of rigid bodies between held and falling, and stops its parts from
 * colliding with one another. Nothing is kept between calls: each one gathers the components
 * afresh, so bodies added later are picked up by the next call. A hierarchy without bodies is left
 * as it is.
 */
#include "characters/Ragdoll.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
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
    // Dynamic first, since a kinematic body does not respond to forces.
    rb->setKinematic(false);
    rb->addForce(impulse, eng::ForceMode::Impulse);
  }
}

void ignoreSelfCollision(eng::GameObject& root) {
  auto* world = root.engine().system<eng::PhysicsWorld>();
  if (!world) return;
  std::vector<eng::Collider*> parts;
  std::vector<eng::RigidBody*> bones;
  root.getComponentsInChildren(parts, true);
  std::erase_if(parts, [](const eng::Collider* c) { return c->isTrigger(); });
  bones.reserve(parts.size());
  // Filled after the triggers are dropped, so bones[i] is the body of parts[i]; it is null for a
  // collider with no body.
  for (const eng::Collider* c : parts) bones.push_back(c->gameObject().getComponentInParent<eng::RigidBody>());
  // Visits each pair once: 4 colliders give 6 pairs. Colliders sharing a body are skipped.
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j)
      if (bones[i] && bones[j] && bones[i] != bones[j]) world->ignoreCollision(*parts[i], *parts[j]);
}

}  // namespace ragdoll
