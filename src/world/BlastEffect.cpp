/*
 * Hides the effect object at the start and shows it when the goat, or for a bonfire the car's
 * collider, enters the trigger. The effect's own active flag is the only state.
 */
#include "world/BlastEffect.h"

#include "characters/CharacterController.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/physics/RigidBody.h"

void BlastEffect::start() {
  if (eng::GameObject* fx = blastEffect.get()) fx->setActive(false);
}

void BlastEffect::onTriggerEnter(const eng::Collision& other) {
  eng::GameObject* q = other.otherObject();
  if (!q) return;
  eng::log(" Col. name " + q->name());
  eng::GameObject* fx = blastEffect.get();
  if (!fx) return;
  if (CharacterController::isPlayerGoat(q)) {
    fx->setActive(true);
    // A grass zone drops what its effect held up.
    if (gameObject().name() == "Grass")
      if (eng::GameObject* first = fx->child(0))
        if (auto* body = first->getComponent<eng::RigidBody>()) body->setUseGravity(true);
  }
  // Tested apart from the goat's branch: the car's collider switches the effect on but does not
  // reach the gravity step.
  if (q->name() == "JeepCollider" && isBoneFire) fx->setActive(true);
}

void BlastEffect::inspect(eng::DumpWriter& out) const {
  out.field("blastEffect", blastEffect);
  out.field("isBoneFire", isBoneFire);
  const eng::GameObject* fx = blastEffect.get();
  // Read from the effect itself, so a zone without an effect reports false.
  out.field("blasted", fx != nullptr && fx->activeSelf());
}
