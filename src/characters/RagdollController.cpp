/*
 * Freezes and thaws a character by its distance from a watched object, until a hit turns it into a
 * ragdoll. The update acts only when the distance crosses the limit, using b_ISAnimating to
 * remember the side it was on. Once _bISCollision is set the update returns at once, so coming
 * near cannot switch the animation back on.
 */
#include "characters/RagdollController.h"

#include <vector>

#include "characters/Ragdoll.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/RigidBody.h"
#include "platform/tween/Tween.h"

void RagdollController::start() {
  disableRagdoll();
  if (!LookAtObj) LookAtObj = engine().find("CamLookAt");
}

void RagdollController::update() {
  if (_bISCollision) return;
  eng::GameObject* look = LookAtObj.get();
  // With no object to measure from, the character keeps its present state.
  if (!look) return;
  const float d = glm::distance(look->transform().position(), transform().position());
  // Exactly 40 changes nothing either way.
  if (d < 40 && !b_ISAnimating) {
    enableMovement();
    b_ISAnimating = true;
  } else if (d > 40 && b_ISAnimating) {
    // The flag starts true, so a character first seen at 41 units is frozen here, and one at 39
    // needs no call.
    b_ISAnimating = false;
    disableMovement();
  }
}

void RagdollController::EnableRagdoll() {
  _bISCollision = true;
  // The animator has to stop, or it would go on posing the parts that physics now moves.
  disableMovement();
  ragdoll::setHeld(gameObject(), false);
}

void RagdollController::disableRagdoll() { ragdoll::setHeld(gameObject(), true); }

void RagdollController::disableMovement() {
  if (auto* a = getComponent<eng::Animator>()) a->setEnabled(false);
  if (auto* p = getComponent<eng::PathMover>()) p->setEnabled(false);
  eng::tween::setPaused(gameObject(), true);
}

void RagdollController::enableMovement() {
  if (auto* a = getComponent<eng::Animator>()) a->setEnabled(true);
  if (auto* p = getComponent<eng::PathMover>()) p->setEnabled(true);
  eng::tween::setPaused(gameObject(), false);
}
