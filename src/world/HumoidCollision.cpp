/*
 * Carries out a pedestrian's knock-down in one call: ragdoll, blood effect, score report, then a
 * timed removal. The first two depend on a component and a template being present; the report and
 * the removal do not.
 */
#include "world/HumoidCollision.h"

#include "characters/RagdollController.h"
#include "platform/core/DumpWriter.h"
#include "session/Session.h"

void HumoidCollision::createBloodParticle() {
  if (auto* ragdoll = getComponent<RagdollController>()) ragdoll->EnableRagdoll();

  if (BloodParticle && *BloodParticle) {
    // Only x and z follow the pedestrian: at (3, 0.2, 7) the effect appears at (3, 1.6, 7).
    const eng::Vec3 at = transform().position();
    // Always at height 1.6, whatever the ground under the pedestrian.
    _bloodParticle = engine().instantiate(*BloodParticle, {at.x, 1.6f, at.z}, eng::Quat(1, 0, 0, 0));
  } else {
    eng::warn("HumoidCollision on \"" + gameObject().name() + "\": no BloodParticle template; no blood effect");
  }

  Session::reportKnockDown(Session::KnockDown::Human,
                           transform().position() + eng::Vec3(0, 1.9f, 0));  // the "+20" over the head
  invoke("deleteHumoid", 5, [this] { deleteHumoid(); });
}

// Requests the removal of the pedestrian's object alone; the blood effect was created without
// being made its child.
void HumoidCollision::deleteHumoid() { engine().destroy(gameObject()); }

void HumoidCollision::inspect(eng::DumpWriter& out) const {
  out.field("BloodParticle", BloodParticle ? BloodParticle->name : std::string());
  out.field("_bloodParticle", _bloodParticle);
}
