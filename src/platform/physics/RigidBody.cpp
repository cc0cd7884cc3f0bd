/*
 * Holds a body's settings in def_ and hands them to the physics world while the body is registered
 * there. Enabling registers it and disabling or destroying takes it out. Setters store first and
 * push second, so values set before enabling are kept. Velocity and force calls reject non-finite
 * vectors, have the world finish building the body, then act on the Bullet body and wake it. While
 * there is no Bullet body, velocities collect in the pending fields of state_ instead.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng {

using physics::toBt;
using physics::toQuat;
using physics::toVec;

RigidBody::RigidBody() : RigidBody(RigidBodyDef{}) {}

namespace {

// Bad numbers would poison the whole simulation: refuse them with one line.
bool usable(Vec3 v, const RigidBody& rb, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  warn(std::string("physics: ") + what + " on \"" + rb.gameObject().name() + "\" is not a finite vector; ignored");
  return false;
}

}  // namespace

// The comparison is written as !(mass > 0) so that NaN fails it too. A bad mass becomes 1 here,
// and the flag leaves the warning to onEnable, which prints it with the object's name.
RigidBody::RigidBody(const RigidBodyDef& def) : def_(def), state_(std::make_unique<physics::BodyState>()) {
  if (!(def_.mass > 0) || !std::isfinite(def_.mass)) {
    badMass_ = true;
    def_.mass = 1;
  }
}

RigidBody::~RigidBody() {
  // The world lists bodies by raw pointer, so one still registered must leave the list before its
  // memory goes.
  if (state_->world) state_->world->removeBody(*this);
}

void RigidBody::onEnable() {
  if (badMass_) {
    // Cleared so that disabling and enabling again does not repeat the warning.
    badMass_ = false;
    warn("physics: a rigid body's mass must be above 0 (\"" + gameObject().name() + "\"); it weighs 1");
  }
  if (PhysicsWorld* w = engine().system<PhysicsWorld>()) {
    w->impl().addBody(*this);
  } else {
    // Shared by all bodies, so a scene without a physics world logs one line and not one per body.
    static bool warned = false;
    if (!warned) {
      warned = true;
      warn("physics: no physics world installed; RigidBody on \"" + gameObject().name() +
           "\" does nothing (call installPhysics)");
    }
  }
}

void RigidBody::onDisable() {
  if (state_->world) state_->world->removeBody(*this);
}

// --------------------------------------------------------------------------------------------
// Settings: kept in def_, pushed to Bullet when the body is in a world.

void RigidBody::setMass(float kg) {
  // A rejected mass leaves the previous one in force, unlike the constructor, which falls back to
  // 1.
  if (!(kg > 0) || !std::isfinite(kg)) {
    warn("physics: a rigid body's mass must be above 0 (\"" + gameObject().name() + "\"); kept " +
         std::to_string(def_.mass));
    return;
  }
  def_.mass = kg;
  if (state_->world) state_->world->applySettings(*this);
}

void RigidBody::setLinearDrag(float drag) {
  // Negative drag is clamped, so -0.5 is stored as 0. With 0.0f as the first argument NaN also
  // ends up as 0, because std::max returns its first argument when the comparison is false.
  def_.linearDrag = std::max(0.0f, drag);
  if (state_->world) state_->world->applySettings(*this);
}

void RigidBody::setAngularDrag(float drag) {
  def_.angularDrag = std::max(0.0f, drag);
  if (state_->world) state_->world->applySettings(*this);
}

void RigidBody::setKinematic(bool kinematic) {
  if (def_.isKinematic == kinematic) return;
  def_.isKinematic = kinematic;
  if (state_->world) state_->world->setKinematic(*this);
}

void RigidBody::setUseGravity(bool on) {
  def_.useGravity = on;
  if (state_->world) state_->world->applySettings(*this);
}

void RigidBody::setFreeze(uint8_t bits) {
  def_.freeze = bits;
  if (state_->world) state_->world->applySettings(*this);
}

void RigidBody::setFreezeRotation(bool frozen) {
  // Touches the rotation bits only; any position axes already frozen stay as they were.
  setFreeze(frozen ? (def_.freeze | kFreezeRotation) : (def_.freeze & ~kFreezeRotation));
}

void RigidBody::setContinuousCollision(bool on) {
  def_.continuousCollision = on;
  if (state_->world) state_->world->applySettings(*this);
}

void RigidBody::setCanSleep(bool on) {
  def_.canSleep = on;
  if (state_->world) state_->world->applySettings(*this);
}

void RigidBody::setCenterOfMass(Vec3 local) {
  def_.centerOfMass = local;
  // A new centre shifts the body's origin in Bullet, so it goes through markDirty and not
  // applySettings. Methods that need the result at once call ensureBuilt first.
  if (state_->world) state_->world->markDirty(*this);
}

void RigidBody::resetCenterOfMass() {
  // An empty value means no override, which differs from setting Vec3(0), an explicit centre at
  // the object's origin.
  def_.centerOfMass.reset();
  if (state_->world) state_->world->markDirty(*this);
}

Vec3 RigidBody::worldCenterOfMass() const {
  if (state_->world) {
    // Applies pending changes before the read; the cast is needed because ensureBuilt takes a
    // non-const body.
    state_->world->ensureBuilt(const_cast<RigidBody&>(*this));
    return toVec(state_->body->getCenterOfMassPosition());
  }
  return transform().transformPoint(def_.centerOfMass.value_or(Vec3(0)));
}

// --------------------------------------------------------------------------------------------
// Motion.

Vec3 RigidBody::velocity() const {
  return state_->body ? toVec(state_->body->getLinearVelocity()) : state_->pendingVelocity;
}

void RigidBody::setVelocity(Vec3 v) {
  if (!usable(v, *this, "setVelocity")) return;
  if (state_->world) state_->world->ensureBuilt(*this);  // mass and inertia must be in place
  if (btRigidBody* b = state_->body.get()) {
    if (def_.isKinematic) return;
    b->setLinearVelocity(toBt(v));
    // Setting a velocity does not wake a Bullet body, and a sleeping one would not move. This also
    // restarts its sleep timer.
    b->activate(true);
  } else {
    state_->pendingVelocity = v;
  }
}

Vec3 RigidBody::angularVelocity() const {
  return state_->body ? toVec(state_->body->getAngularVelocity()) : state_->pendingAngularVelocity;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!usable(w, *this, "setAngularVelocity")) return;
  if (state_->world) state_->world->ensureBuilt(*this);  // mass and inertia must be in place
  if (btRigidBody* b = state_->body.get()) {
    if (def_.isKinematic) return;
    b->setAngularVelocity(toBt(w));
    b->activate(true);
  } else {
    state_->pendingAngularVelocity = w;
  }
}

Vec3 RigidBody::pointVelocity(Vec3 p) const {
  // Bullet wants the offset from the centre of mass, in world axes, and adds the spin's share.
  // Spinning at 2 rad/s about y, a point 3 units out along x gains a speed of 6.
  if (btRigidBody* b = state_->body.get())
    return toVec(b->getVelocityInLocalPoint(toBt(p) - b->getCenterOfMassPosition()));
  return state_->pendingVelocity;
}

void RigidBody::addForce(Vec3 f, ForceMode mode) {
  if (!usable(f, *this, "addForce")) return;
  if (state_->world) state_->world->ensureBuilt(*this);  // mass and inertia must be in place
  btRigidBody* b = state_->body.get();
  // Force and Acceleration need a step to act over, so without a body they are dropped.
  if (!b) {
    // Not in a world yet: the instant kinds still count once it is.
    if (mode == ForceMode::Impulse) state_->pendingVelocity += f / def_.mass;
    if (mode == ForceMode::VelocityChange) state_->pendingVelocity += f;
    return;
  }
  if (def_.isKinematic) return;
  b->activate(true);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(toBt(f));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass again: an acceleration of 3 on a mass of 2 is passed as a force of
      // 6 and gives 3 back.
      b->applyCentralForce(toBt(f * def_.mass));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(toBt(f));
      break;
    case ForceMode::VelocityChange:
      // Bullet's force and impulse calls apply the linear factor themselves; writing the velocity
      // directly does not, so it is multiplied in here to keep locked axes still.
      b->setLinearVelocity(b->getLinearVelocity() + toBt(f) * b->getLinearFactor());
      break;
  }
}

void RigidBody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  if (!usable(f, *this, "addForceAtPosition") || !usable(p, *this, "addForceAtPosition")) return;
  if (state_->world) state_->world->ensureBuilt(*this);  // mass and inertia must be in place
  btRigidBody* b = state_->body.get();
  if (!b) {
    // With no body there is no centre to measure from, so the push counts as linear only and adds
    // no spin.
    addForce(f, mode);
    return;
  }
  if (def_.isKinematic) return;
  b->activate(true);
  const btVector3 rel = toBt(p) - b->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(toBt(f), rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(toBt(f * def_.mass), rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(toBt(f), rel);
      break;
    case ForceMode::VelocityChange:
      // Scaling by mass cancels Bullet's division, so the centre's velocity changes by f whatever
      // the mass; the off-centre part still turns the body through its inertia.
      b->applyImpulse(toBt(f * def_.mass), rel);
      break;
  }
}

void RigidBody::addTorque(Vec3 t, ForceMode mode) {
  if (!usable(t, *this, "addTorque")) return;
  if (state_->world) state_->world->ensureBuilt(*this);  // mass and inertia must be in place
  btRigidBody* b = state_->body.get();
  if (!b) {
    // Only this mode can be kept, since it needs neither inertia nor a time step.
    if (mode == ForceMode::VelocityChange) state_->pendingAngularVelocity += t;
    return;
  }
  if (def_.isKinematic) return;
  b->activate(true);
  const float dt = state_->world ? state_->world->dt : 0.02f;
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(toBt(t));
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(toBt(t));
      break;
    case ForceMode::Acceleration:
      // Added straight to the spin, bypassing inertia: 10 rad/s² over a 0.02 s step adds 0.2
      // rad/s. The factor is applied by hand, as setAngularVelocity ignores it.
      b->setAngularVelocity(b->getAngularVelocity() + toBt(t * dt) * b->getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + toBt(t) * b->getAngularFactor());
      break;
  }
}

Vec3 RigidBody::position() const {
  // A body kept out of the world while held stands where its object does.
  if (state_->world && state_->body && !state_->parked) {
    const btTransform& tr = state_->body->getWorldTransform();
    // Bullet's origin is the centre of mass, so the rotated local offset is taken off to get the
    // object's origin. With com (0, 1, 0), no rotation and Bullet at height 5, the object is at 4.
    return toVec(tr.getOrigin()) - toQuat(tr.getRotation()) * state_->com;
  }
  return transform().position();
}

Quat RigidBody::rotation() const {
  if (state_->world && state_->body && !state_->parked) return toQuat(state_->body->getWorldTransform().getRotation());
  return transform().rotation();
}

void RigidBody::movePosition(Vec3 p) {
  if (!usable(p, *this, "movePosition")) return;
  if (!state_->world) {
    transform().setPosition(p);
    return;
  }
  // The target is only recorded and queued here; a second call before it is consumed replaces the
  // first. Without a world the transform moves at once.
  state_->hasMovePosition = true;
  state_->movePosition = p;
  if (state_->listIndex >= 0) state_->world->queueMove(state_->listIndex);
}

void RigidBody::moveRotation(Quat q) {
  if (!state_->world) {
    transform().setRotation(q);
    return;
  }
  state_->hasMoveRotation = true;
  state_->moveRotation = glm::normalize(q);
  if (state_->listIndex >= 0) state_->world->queueMove(state_->listIndex);
}

bool RigidBody::isSleeping() const { return state_->body && !state_->body->isActive(); }

void RigidBody::sleep() {
  if (btRigidBody* b = state_->body.get()) {
    // Zeroed first so that the body does not resume its old motion when something wakes it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // A body barred from sleeping is stopped but stays awake.
    if (b->getActivationState() != DISABLE_DEACTIVATION) b->setActivationState(ISLAND_SLEEPING);
  }
}

void RigidBody::wakeUp() {
  if (btRigidBody* b = state_->body.get()) b->activate(true);
}

void RigidBody::refreshShape() {
  if (state_->world) state_->world->markDirty(*this);
}

const std::vector<Collider*>& RigidBody::colliders() const { return state_->solids; }

}  // namespace eng
