/*
 * Registers the joint with the physics world while enabled, and reads its angle from whichever
 * Bullet constraint it currently holds.
 */
#include "platform/physics/Joint.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng {

Joint::Joint() = default;
Joint::Joint(const JointDef& def) : def_(def) {}

// A joint destroyed while still registered is withdrawn here, since the world's list holds plain
// pointers.
Joint::~Joint() {
  if (registered)
    if (PhysicsWorld* w = engine().system<PhysicsWorld>()) w->impl().removeJoint(*this);
}

RigidBody* Joint::connectedBody() const { return def_.connectedBody.get(); }

void Joint::onEnable() {
  if (PhysicsWorld* w = engine().system<PhysicsWorld>()) w->impl().addJoint(*this);
}

void Joint::onDisable() {
  if (PhysicsWorld* w = engine().system<PhysicsWorld>()) w->impl().removeJoint(*this);
}

float Joint::angle() const {
  if (!constraint) return 0;
  if (auto* h = dynamic_cast<btHingeConstraint*>(constraint.get())) return glm::degrees(h->getHingeAngle());
  if (auto* c = dynamic_cast<btConeTwistConstraint*>(constraint.get())) {
    // getTwistAngle() only returns a stored value, so it is worked out afresh first; otherwise the
    // angle could be out of date.
    c->calcAngleInfo();
    return glm::degrees(c->getTwistAngle());
  }
  return 0;
}

void Joint::inspect(DumpWriter& out) const {
  out.field("type", def_.type == JointType::Hinge ? "hinge" : "ball");
  out.fields(*this, inspected);
}

}  // namespace eng
