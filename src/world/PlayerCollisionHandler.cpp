#include "world/PlayerCollisionHandler.h"

#include "platform/core/GameObject.h"
#include "world/SmashSteps.h"

eng::Vec3 PlayerCollisionHandler::velocity() const {
  const auto* body = getComponent<eng::RigidBody>();
  return body ? body->velocity() : eng::Vec3(0);
}

void PlayerCollisionHandler::ApplyForceForColliderObj(float forceSpeed, eng::GameObject& colObj) {
  smash::reversePush(colObj, forceSpeed, velocity());
}

void PlayerCollisionHandler::setMassAndAddColliderForObject(eng::GameObject& obj, float mass) {
  smash::setMassAndEnableCollider(obj, mass);
}
