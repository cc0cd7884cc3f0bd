/*
 * Turns one touched piece into its outcome. The village path tries sheep and rival goats by tag,
 * then pedestrians, then the caller's table of cases; the city path tries pedestrians and breaks
 * whatever is left. Both read the handler's own body velocity at the moment of contact and pass it
 * to the smash functions, which do the breaking and pushing.
 */
#include "world/PlayerCollisionHandler.h"

#include "characters/EnemyGoatCharacter.h"
#include "characters/SheepController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "session/Session.h"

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

void PlayerCollisionHandler::villageCollision(eng::GameObject& piece, std::span<const smash::Case> cases,
                                              bool collapsedRivalsIgnored) {
  const std::string& tag = piece.tag();
  const eng::Vec3 v = velocity();
  // An animal tag ends the handling here even when no controller is found above the piece, so such
  // a piece never reaches the table.
  if (tag == "EnemySheep") {
    // The direction is a unit vector against the hitter's travel: a velocity of (0, 0, 6) gives
    // (0, 0, -1), and a body at rest gives zero.
    if (auto* sheep = piece.getComponentInParent<SheepController>()) sheep->OnCollidedWithPlayer(-smash::normalised(v));
    return;
  }
  if (tag == "EnemyGoat") {
    auto* goat = piece.getComponentInParent<EnemyGoatCharacter>();
    if (goat && !(collapsedRivalsIgnored && goat->mb_IsCollided)) goat->OnCollidedWithPlayer(-smash::normalised(v));
    return;
  }
  if (smash::isPedestrian(piece)) {
    smash::knockDownPedestrian(piece);
    return;
  }
  if (const smash::Case* c = smash::findCase(cases, tag)) smash::smashVillage(piece, *c, v, mf_Force);
}

void PlayerCollisionHandler::cityStreetCollision(eng::GameObject& piece, const smash::Push& push, bool logTag) {
  if (smash::isPedestrian(piece)) {
    smash::knockDownPedestrian(piece);
    return;
  }
  if (logTag) eng::log(piece.tag());
  smash::smashCity(piece, push, velocity());
}

bool PlayerCollisionHandler::endSession() { return Session::end(eGAME_STATE::GameOverState, "fatal zone"); }
