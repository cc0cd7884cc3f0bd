#include "platform/physics/VehicleMotor.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/quaternion_relational.hpp>
#include <glm/ext/vector_relational.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng {

using physics::toBt;
using physics::toQuat;
using physics::toVec;

VehicleDef VehicleDef::car() {
  VehicleDef d;
  d.wheels = {
      {.position = {-0.8f, 0.5f, 1.3f}, .steered = true},
      {.position = {0.8f, 0.5f, 1.3f}, .steered = true},
      {.position = {-0.8f, 0.5f, -1.3f}},
      {.position = {0.8f, 0.5f, -1.3f}},
  };
  return d;
}

VehicleDef VehicleDef::bike() {
  VehicleDef d;
  d.wheels = {
      {.position = {0, 0.45f, 0.75f}, .steered = true, .driven = false},
      {.position = {0, 0.45f, -0.75f}},
  };
  d.wheelRadius = 0.33f;
  d.suspensionRestLength = 0.25f;
  d.suspensionStiffness = 45;
  d.suspensionDamping = 4;
  d.suspensionCompression = 6;
  d.grip = 1.8f;
  d.rollInfluence = 0.02f;
  d.maxSteerAngle = 25;
  d.engineForce = 6;
  d.topSpeed = 18;
  d.keepUpright = true;
  return d;
}

// Wheels see the world through the same filters as contacts, minus the vehicle itself, triggers
// and light loose bodies (the chassis shoves those; the wheels roll through them).
struct VehicleMotor::Raycaster : btVehicleRaycaster {
  physics::WorldImpl& w;
  RigidBody& self;
  float lightest;
  Raycaster(physics::WorldImpl& world, RigidBody& body, float minMass) : w(world), self(body), lightest(minMass) {}

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    const Raycaster& r;
    Callback(const btVector3& from, const btVector3& to, const Raycaster& owner)
        : ClosestRayResultCallback(from, to), r(owner) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const physics::ObjectTag* t = physics::tagOf(o);
      if (!t || t->trigger || !o->hasContactResponse()) return false;
      if (t->body == &r.self) return false;
      const physics::ObjectTag& mine = r.self.state().tag;
      if ((r.w.layerIgnore[mine.layer] >> t->layer) & 1u) return false;
      if (t->body && !t->collider) {
        if (t->body->state().children.empty()) return false;
        if (!t->body->isKinematic() && t->body->mass() < r.lightest) return false;
      }
      if (mine.ignores && t->ignores && r.w.pairIgnored(mine, *t)) return false;
      return true;
    }
  };

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Callback cb(from, to, *this);
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld =
        cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : btVector3(0, 1, 0);
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }
};

namespace {

/// Casts no wheel rays and pushes no springs while its chassis sleeps: a standing vehicle nobody
/// drives costs nothing until something touches it or it is driven again.
struct RestingVehicle final : btRaycastVehicle {
  using btRaycastVehicle::btRaycastVehicle;
  void updateAction(btCollisionWorld* world, btScalar step) override {
    if (getRigidBody()->isActive()) btRaycastVehicle::updateAction(world, step);
  }
};

}  // namespace

VehicleMotor::VehicleMotor(VehicleDef def) : def_(std::move(def)) {}

VehicleMotor::~VehicleMotor() {
  if (listIndex >= 0)
    if (PhysicsWorld* w = engine().system<PhysicsWorld>()) w->impl().removeVehicle(*this);
}

void VehicleMotor::onEnable() {
  if (PhysicsWorld* w = engine().system<PhysicsWorld>()) w->impl().addVehicle(*this);
}

void VehicleMotor::onDisable() {
  if (PhysicsWorld* w = engine().system<PhysicsWorld>()) w->impl().removeVehicle(*this);
}

RigidBody* VehicleMotor::body() const { return builtBody_; }

void VehicleMotor::setInput(float steering, float throttle) {
  steerIn_ = std::isfinite(steering) ? std::clamp(steering, -1.0f, 1.0f) : 0;
  throttleIn_ = std::isfinite(throttle) ? std::clamp(throttle, -1.0f, 1.0f) : 0;
  inputFresh_ = true;
}

void VehicleMotor::build() {
  if (vehicle_) return;
  RigidBody* rb = gameObject().getComponent<RigidBody>();
  if (!rb) {
    if (!warned_) {
      warned_ = true;
      warn("physics: the vehicle motor on \"" + gameObject().name() + "\" needs a RigidBody on its object");
    }
    return;
  }
  physics::BodyState& s = rb->state();
  if (!s.world || !s.inWorld || s.dirty) return;
  if (s.children.empty()) {
    if (!warned_) {
      warned_ = true;
      warn("physics: the vehicle on \"" + gameObject().name() + "\" has no collider for its chassis");
    }
  }
  physics::WorldImpl& w = *s.world;
  btRigidBody* chassis = s.body.get();
  raycaster_ = std::make_unique<Raycaster>(w, *rb, def_.wheelsIgnoreLighter * rb->mass());

  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = def_.suspensionStiffness;
  tuning.m_suspensionCompression = def_.suspensionCompression;
  tuning.m_suspensionDamping = def_.suspensionDamping;
  tuning.m_maxSuspensionTravelCm = def_.suspensionTravel * 100;
  tuning.m_frictionSlip = def_.grip;
  tuning.m_maxSuspensionForce = rb->mass() * 9.81f * 3;
  vehicle_ = std::make_unique<RestingVehicle>(tuning, chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);

  // Wheel points in the chassis frame (the centre of mass, with the object's rotation).
  const Transform& t = transform();
  const Mat4 inv = physics::frameInverse(t.position(), t.rotation()) * t.localToWorld();
  for (const WheelDef& wd : def_.wheels) {
    const Vec3 p = Vec3(inv * Vec4(wd.position, 1)) - s.com;
    btWheelInfo& info = vehicle_->addWheel(toBt(p), btVector3(0, -1, 0), btVector3(-1, 0, 0), def_.suspensionRestLength,
                                           def_.wheelRadius, tuning, wd.steered);
    info.m_rollInfluence = def_.rollInfluence;
  }
  vehicle_->resetSuspension();
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) vehicle_->updateWheelTransform(i, false);
  grounded_.assign(def_.wheels.size(), 0);
  builtBody_ = rb;
  if (!parked_) {
    w.world.addAction(vehicle_.get());
    inWorld_ = true;
    rb->setCanSleep(false);  // until beforeStep sees it standing with nobody at the controls
  }
}

void VehicleMotor::unbuild() {
  if (!vehicle_) return;
  if (inWorld_ && builtBody_ && builtBody_->state().world)
    builtBody_->state().world->world.removeAction(vehicle_.get());
  inWorld_ = false;
  vehicle_.reset();
  raycaster_.reset();
  builtBody_ = nullptr;
}

float VehicleMotor::forwardSpeed() const {
  const RigidBody* rb = builtBody_ ? builtBody_ : gameObject().getComponent<RigidBody>();
  if (!rb) return 0;
  return glm::dot(rb->velocity(), rb->rotation() * kForward);
}

void VehicleMotor::setParked(bool parked) {
  if (parked_ == parked) return;
  parked_ = parked;
  RigidBody* rb = gameObject().getComponent<RigidBody>();
  physics::WorldImpl* w = rb ? rb->state().world : nullptr;
  if (parked) {
    if (vehicle_ && inWorld_ && w) w->world.removeAction(vehicle_.get());
    inWorld_ = false;
    if (rb) {
      rb->setVelocity(Vec3(0));
      rb->setAngularVelocity(Vec3(0));
      rb->setKinematic(true);
      rb->setCanSleep(true);
    }
    steerAngle_ = 0;
  } else {
    if (rb) {
      rb->setKinematic(false);
      rb->setCanSleep(false);
    }
    if (vehicle_ && !inWorld_ && w) {
      vehicle_->resetSuspension();
      w->world.addAction(vehicle_.get());
      inWorld_ = true;
    }
  }
}

void VehicleMotor::setRoll(float degrees) {
  Transform& t = transform();
  Vec3 e = t.eulerAngles();
  e.z = degrees;
  const Quat q = quatFromEuler(e);
  t.setRotation(q);  // the body follows at the next step, keeping its velocity
  if (RigidBody* rb = gameObject().getComponent<RigidBody>(); rb && !rb->isKinematic()) {
    const Vec3 fwd = q * kForward;
    const Vec3 w = rb->angularVelocity();
    rb->setAngularVelocity(w - fwd * glm::dot(w, fwd));
  }
}

void VehicleMotor::beforeStep(float dt) {
  if (!vehicle_ || !inWorld_ || !builtBody_) return;
  const float steer = inputFresh_ ? steerIn_ : 0;
  const float throttle = inputFresh_ ? throttleIn_ : 0;
  inputFresh_ = false;
  RigidBody& rb = *builtBody_;
  // With no throttle and no steering (nobody at the wheel, or a driver waiting) the vehicle may fall
  // asleep once it stands still; any input wakes it and keeps it awake.
  const bool idle = std::abs(throttle) <= 0.01f && std::abs(steer) <= 0.01f && std::abs(steerAngle_) < 1e-3f;
  if (idle != rb.canSleep()) rb.setCanSleep(idle);
  if (!rb.state().body->isActive()) return;
  const float mass = rb.mass();
  const float fs = forwardSpeed();
  const float speedShare = clamp01(std::abs(fs) / std::max(0.1f, def_.topSpeed));

  // Less lock at speed keeps fast turns from rolling the car.
  const float maxSteer = def_.maxSteerAngle * (1 + (def_.highSpeedSteerFactor - 1) * speedShare);
  steerAngle_ = moveTowards(steerAngle_, steer * maxSteer, def_.steerRate * def_.maxSteerAngle * dt);

  auto falloff = [](float share) { return share <= 0 ? 1.0f : std::max(0.0f, 1 - share * share); };
  float engineForce = 0, brake = 0;
  if (throttle > 0.01f) {
    if (fs < -0.5f)
      brake = throttle * def_.brakeForce * mass;
    else
      engineForce = throttle * def_.engineForce * mass * falloff(fs / std::max(0.1f, def_.topSpeed));
  } else if (throttle < -0.01f) {
    if (fs > 0.5f)
      brake = -throttle * def_.brakeForce * mass;
    else
      engineForce =
          throttle * def_.engineForce * def_.reverseFactor * mass * falloff(-fs / std::max(0.1f, def_.reverseTopSpeed));
  } else {
    brake = def_.coastBrake * def_.brakeForce * mass;
  }

  const int n = vehicle_->getNumWheels();
  int driven = 0;
  for (const WheelDef& wd : def_.wheels) driven += wd.driven ? 1 : 0;
  for (int i = 0; i < n; ++i) {
    const WheelDef& wd = def_.wheels[static_cast<size_t>(i)];
    // Bullet turns a wheel about its up axis: a positive angle swings the front towards +X.
    vehicle_->setSteeringValue(wd.steered ? glm::radians(steerAngle_) : 0, i);
    vehicle_->applyEngineForce(wd.driven && driven > 0 ? engineForce / driven : 0, i);
    // Bullet's brake is the largest impulse a wheel may take in one step.
    vehicle_->setBrake(brake / n * dt, i);
  }

  if (def_.keepUpright) {
    btRigidBody& b = *rb.state().body;
    const btMatrix3x3& basis = b.getWorldTransform().getBasis();
    const Vec3 fwd = toVec(basis.getColumn(2));
    const Vec3 up = toVec(basis.getColumn(1));
    Vec3 target = kUp - fwd * glm::dot(kUp, fwd);
    if (glm::dot(target, target) > 0.01f) {
      target = glm::normalize(target);
      // Lean into the turn (towards +X for a right turn), more the faster it goes.
      const float lean =
          -glm::radians(def_.leanAngle) * (steerAngle_ / std::max(1.0f, def_.maxSteerAngle)) * speedShare;
      target = glm::angleAxis(lean, fwd) * target;
      const float err = std::atan2(glm::dot(glm::cross(up, target), fwd), glm::dot(up, target));
      // Sets the roll rate outright rather than adding a torque: standing on two wheels is
      // unstable by a margin that depends on mass and height, a rate servo holds it whatever they are.
      const Vec3 w = toVec(b.getAngularVelocity());
      b.setAngularVelocity(toBt(w + fwd * (def_.uprightRate * err - glm::dot(w, fwd))));
    }
  }
}

void VehicleMotor::afterStep() {
  if (!vehicle_) return;
  // Asleep, nothing moved and no ray was cast: the wheels stay placed, and grounded, as they were.
  if (!vehicle_->getRigidBody()->isActive()) return;
  // A vehicle at rest (parked, or settled on its springs, creeping by less than a millimetre since
  // its wheels were last placed) keeps its wheels where they were: nothing is worked out again or
  // given to their visuals. Each is compared with where it was last placed, so nothing drifts. A car
  // standing on its springs trembles by a few tenths of a millimetre each step, its suspension by a
  // little more: a wheel lags by at most 3 mm (a third of a pixel at 5 m), or a twentieth of a
  // degree of turn.
  constexpr float kStill = 1e-3f, kStillSpring = 2e-3f, kStillTurn = 1e-3f;
  const btTransform& chassis = vehicle_->getRigidBody()->getWorldTransform();
  const Vec3 chassisAt = toVec(chassis.getOrigin());
  const Quat chassisRotation = toQuat(chassis.getRotation());
  const bool chassisStill = glm::all(glm::equal(chassisAt, chassisShownAt_, kStill)) &&
                            (glm::all(glm::equal(chassisRotation, chassisShownRotation_, kStill)) ||
                             glm::all(glm::equal(chassisRotation, -chassisShownRotation_, kStill)));
  if (!chassisStill) {
    chassisShownAt_ = chassisAt;
    chassisShownRotation_ = chassisRotation;
  }
  if (wheelShown_.size() != static_cast<size_t>(vehicle_->getNumWheels()))
    wheelShown_.assign(static_cast<size_t>(vehicle_->getNumWheels()), {});
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    // Placing the wheel clears Bullet's contact flag: keep it first.
    grounded_[static_cast<size_t>(i)] = info.m_raycastInfo.m_isInContact;
    GameObject* v = def_.wheels[static_cast<size_t>(i)].visual.get();
    ShownWheel& shown = wheelShown_[static_cast<size_t>(i)];
    if (chassisStill && shown.visual == v && std::abs(shown.steering - info.m_steering) < kStillTurn &&
        std::abs(shown.spin - info.m_rotation) < kStillTurn &&
        std::abs(shown.suspension - info.m_raycastInfo.m_suspensionLength) < kStillSpring)
      continue;
    shown.steering = info.m_steering;
    shown.spin = info.m_rotation;
    shown.suspension = info.m_raycastInfo.m_suspensionLength;
    vehicle_->updateWheelTransform(i, false);
    shown.visual = v;
    if (!v) continue;
    const btTransform& tr = info.m_worldTransform;
    v->transform().setPositionAndRotation(toVec(tr.getOrigin()), toQuat(tr.getRotation()));
  }
}

VehicleMotor::WheelPose VehicleMotor::wheelPose(int index) const {
  WheelPose p;
  if (index < 0 || index >= wheelCount()) return p;
  if (vehicle_) {
    const btWheelInfo& info = vehicle_->getWheelInfo(index);
    p.position = toVec(info.m_worldTransform.getOrigin());
    p.rotation = toQuat(info.m_worldTransform.getRotation());
    p.grounded = grounded_[static_cast<size_t>(index)] != 0;
    return p;
  }
  const Transform& t = transform();
  p.rotation = t.rotation();
  p.position =
      t.transformPoint(def_.wheels[static_cast<size_t>(index)].position) - p.rotation * kUp * def_.suspensionRestLength;
  return p;
}

void VehicleMotor::setWheelVisual(int index, ObjectRef visual) {
  if (index >= 0 && index < wheelCount()) def_.wheels[static_cast<size_t>(index)].visual = visual;
}

}  // namespace eng
