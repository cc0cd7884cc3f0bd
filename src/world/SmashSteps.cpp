/*
 * Carries out a hit on one piece of a smashable object. The village and city entry points each
 * fill in a Breaking and hand it to one shared routine, which works through the piece's parent and
 * its ObjectID. A touched piece without a body means the object is still whole, so the break has
 * to come before the push, which may itself add a body. The score has its own flag on the
 * ObjectID.
 */
#include "world/SmashSteps.h"

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "session/Session.h"
#include "world/HumoidCollision.h"
#include "world/ObjectID.h"
#include "world/ObjectsHandler.h"

namespace smash {

namespace {

eng::RigidBody& bodyOf(eng::GameObject& obj) {
  if (auto* b = obj.getComponent<eng::RigidBody>()) return *b;
  return obj.addComponent<eng::RigidBody>();
}

void applyPush(eng::GameObject& piece, const Push& push, eng::Vec3 v, float handlerForce) {
  switch (push.kind) {
    case Push::None:
      return;
    case Push::Reverse:
      reversePush(piece, push.useHandlerForce ? handlerForce : push.amount, v);
      return;
    case Push::Impulse: {
      // Unlike the reverse push, this one never adds a body. A piece still without one after the
      // break, because its ObjectID does not list it as a child, is left unpushed.
      auto* body = piece.getComponent<eng::RigidBody>();
      if (!body) return;
      if (push.dragOnP >= 0) body->setLinearDrag(push.dragOnP);
      // The velocity is not normalised, so a faster hit pushes harder: direction (0, 1, 0), v (0,
      // 0, 4), part 0.5 and amount 10 give (0, 10, 20).
      body->addForce((push.direction + v * push.velocityPart) * push.amount, eng::ForceMode::Impulse);
      return;
    }
  }
}

struct Breaking {
  float mass;
  float drag;  // < 0: none
  bool heavyTouchedPiece;
};

/// Steps 1 to 6 around a case; `breaking` is applied only while P is still intact.
bool runSteps(eng::GameObject& piece, const Breaking* breaking, bool useMassTable, const Push& push, eng::Vec3 v,
              float handlerForce, bool destroyPieceLater) {
  eng::GameObject* parent = piece.parent();
  // 1. Queue, on every contact (repeats are ignored by the queue).
  if (ObjectsHandler* q = ObjectsHandler::Instance()) q->OnDestroyObject(parent);
  // 2. Identity.
  ObjectID* id = parent ? parent->getComponent<ObjectID>() : nullptr;
  // Mass, pieces, effect and score all come from the ObjectID, so nothing below can run without
  // it.
  if (!id) return false;
  // 3. Break, only while the touched piece has no body yet.
  if (!piece.getComponent<eng::RigidBody>()) {
    const float m = useMassTable ? id->getMassBasedOnObjectType() : breaking->mass;
    for (const eng::ObjectRef& ref : id->objChildren) {
      eng::GameObject* c = ref.get();
      if (!c) continue;
      // The body must exist before the mass is set, because setMassAndEnableCollider skips the
      // mass of an object without one.
      eng::RigidBody& body = bodyOf(*c);
      if (breaking->drag >= 0) body.setLinearDrag(breaking->drag);
      // With m = 2 a heavy touched piece gets 20 and its siblings 2.
      setMassAndEnableCollider(*c, breaking->heavyTouchedPiece && c == &piece ? 10 * m : m);
    }
  }
  // 4. Effect object, on every contact.
  if (eng::GameObject* fx = id->mg_Particle.get()) fx->setActive(true);
  // 5. Push.
  applyPush(piece, push, v, handlerForce);
  // The delay keeps the piece alive for the position read below.
  if (destroyPieceLater) piece.engine().destroy(piece, 2.0f);
  // 6. Score once.
  if (!id->mb_ISCollided) {
    // The flag belongs to the whole object, so touching a second piece of it scores nothing.
    id->mb_ISCollided = true;
    Session::reportHit(id->mObjectType, piece.transform().position());
  }
  return true;
}

}  // namespace

// Rows with fewer than three tags leave empty slots; skipping them stops an empty tag from
// matching such a row.
bool Case::matches(std::string_view tag) const {
  for (std::string_view t : tags)
    if (!t.empty() && t == tag) return true;
  return false;
}

eng::Vec3 normalised(eng::Vec3 v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : eng::Vec3(0);
}

// The strength does not depend on speed: force 100 gives (0, 0, -100) for v = (0, 0, 2) and for v
// = (0, 0, 8). At rest the impulse is zero, but the body and the drag are still set.
void reversePush(eng::GameObject& obj, float force, eng::Vec3 v) {
  eng::RigidBody& body = bodyOf(obj);
  body.setLinearDrag(0.2f);
  body.addForce(-normalised(v) * force, eng::ForceMode::Impulse);
}

void setMassAndEnableCollider(eng::GameObject& obj, float mass) {
  if (auto* body = obj.getComponent<eng::RigidBody>()) body->setMass(mass);
  if (auto* col = obj.getComponent<eng::Collider>()) col->setEnabled(true);
}

bool smashVillage(eng::GameObject& piece, const Case& rule, eng::Vec3 v, float handlerForce) {
  // The mass here is not used, since the mass table is switched on in the call below.
  const Breaking b{.mass = 0, .drag = rule.pieceDrag, .heavyTouchedPiece = rule.heavyTouchedPiece};
  return runSteps(piece, &b, true, rule.push, v, handlerForce, rule.destroyPieceLater);
}

bool smashCity(eng::GameObject& piece, const Push& push, eng::Vec3 v) {
  const Breaking b{.mass = 1, .drag = 0.1f, .heavyTouchedPiece = false};
  return runSteps(piece, &b, false, push, v, 0, false);
}

// The knock-down only disables the animator, so a person already down is still recognised here and
// is not broken as a street object.
bool isPedestrian(const eng::GameObject& piece) {
  return piece.compareTag("Character") && piece.getComponent<eng::Animator>() != nullptr;
}

void knockDownPedestrian(eng::GameObject& piece) {
  if (auto* a = piece.getComponent<eng::Animator>()) a->setEnabled(false);
  if (auto* c = piece.getComponent<eng::Collider>()) c->setEnabled(false);
  if (auto* h = piece.getComponentInParent<HumoidCollision>()) h->createBloodParticle();
}

}  // namespace smash
