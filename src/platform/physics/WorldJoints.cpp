// Joints in the world: registering them and building their Bullet constraints.
#include <algorithm>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/VehicleMotor.h"

namespace eng {
namespace physics {

void WorldImpl::addJoint(Joint& j) {
  if (j.registered) return;
  j.registered = true;
  ++jointsTouched;
  j.listIndex = static_cast<int>(joints.size());
  joints.push_back(&j);
}

void WorldImpl::removeJoint(Joint& j) {
  if (!j.registered) return;
  ++jointsTouched;
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.bodyA = j.bodyB = nullptr;
  Joint* last = joints.back();
  joints[j.listIndex] = last;
  last->listIndex = j.listIndex;
  joints.pop_back();
  j.listIndex = -1;
  j.registered = false;
}

namespace {

// A rotation whose `axisIndex` axis points along `dir`.
Quat frameAlong(Vec3 dir, int axisIndex) {
  dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : kRight;
  const Vec3 from = axisIndex == 0 ? kRight : (axisIndex == 1 ? kUp : kForward);
  return glm::rotation(from, dir);
}

bool bodyBuilt(const RigidBody* rb, const WorldImpl* w) {
  return rb && rb->state().world == w && (rb->state().inWorld || rb->state().parked) && !rb->state().dirty;
}

bool bodyReady(const RigidBody* rb, const WorldImpl* w) { return bodyBuilt(rb, w) && rb->state().inWorld; }

}  // namespace

void buildJoint(WorldImpl& w, Joint& j) {
  RigidBody* a = j.gameObject().getComponent<RigidBody>();
  const JointDef& d = j.def();
  RigidBody* b = d.connectedBody.get();
  // The frames come from the poses when both bodies are first built (parked ones too), so a joint
  // between bones kept out of the world while animated is made from the pose they were built in.
  if (!bodyBuilt(a, &w)) return;
  if (!d.connectedBody.isNull() && !bodyBuilt(b, &w)) return;
  if (a == b) {
    static bool told = false;
    if (!told) {
      told = true;
      log("physics: a joint on \"" + j.gameObject().name() + "\" connects its body to itself; it does nothing");
    }
    return;
  }
  const int twistAxis = d.type == JointType::Hinge ? 2 : 0;  // hinges turn about Z, ball joints twist about X
  const Transform& ta = a->transform();
  if (!j.frames.set) {
    const Vec3 anchorWorld = ta.transformPoint(d.anchor);
    const Quat frameWorld = frameAlong(ta.rotation() * d.axis, twistAxis);
    j.frames.posA = glm::inverse(ta.rotation()) * (anchorWorld - ta.position());
    j.frames.rotA = glm::inverse(ta.rotation()) * frameWorld;
    if (b) {
      const Transform& tb = b->transform();
      const Vec3 anchorB = d.connectedAnchor ? tb.transformPoint(*d.connectedAnchor) : anchorWorld;
      j.frames.posB = glm::inverse(tb.rotation()) * (anchorB - tb.position());
      j.frames.rotB = glm::inverse(tb.rotation()) * frameWorld;
    } else {
      j.frames.posB = anchorWorld;
      j.frames.rotB = frameWorld;
    }
    j.frames.set = true;
  }
  if (!bodyReady(a, &w) || (!d.connectedBody.isNull() && !bodyReady(b, &w))) {
    j.waitingSince = w.bodiesChanged;  // a body is kept out while held: nothing to try until one joins
    return;
  }
  btRigidBody& ra = *a->state().body;
  btRigidBody& rb = b ? *b->state().body : btTypedConstraint::getFixedBody();
  const btTransform fa = toBt(j.frames.posA - a->state().com, j.frames.rotA);
  const btTransform fb = b ? toBt(j.frames.posB - b->state().com, j.frames.rotB) : toBt(j.frames.posB, j.frames.rotB);
  std::unique_ptr<btTypedConstraint> c;
  if (d.type == JointType::Hinge) {
    auto h = std::make_unique<btHingeConstraint>(ra, rb, fa, fb);
    h->setLimit(glm::radians(d.lowerLimit), glm::radians(d.upperLimit));
    c = std::move(h);
  } else {
    auto ct = std::make_unique<btConeTwistConstraint>(ra, rb, fa, fb);
    ct->setLimit(glm::radians(d.swingLimit1), glm::radians(d.swingLimit2), glm::radians(d.twistLimit));
    c = std::move(ct);
  }
  if (d.solverIterations > 0) c->setOverrideNumSolverIterations(d.solverIterations);
  w.world.addConstraint(c.get(), !d.enableCollision);
  j.constraint = std::move(c);
  j.bodyA = a;
  j.bodyB = b;
}

}  // namespace physics

}  // namespace eng
