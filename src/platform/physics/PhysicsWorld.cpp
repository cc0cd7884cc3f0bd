// The physics world: Bullet's world and its setup, the order of one physics step, gravity and the
// counts. Each concept of the world has a file of its own: WorldBodies, WorldColliders,
// WorldFreeShapes (stand-alone collision objects), WorldJoints, WorldVehicles, WorldSync (the
// step's moves in and out of Bullet), WorldFilters (which pairs may touch), Contacts and queries.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/VehicleMotor.h"

namespace eng {
namespace physics {

namespace {

// Friction and bounce combine by averaging, as game designers expect (Bullet multiplies).
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getRestitution() + b->getRestitution());
}

}  // namespace

WorldImpl::WorldImpl(Engine& e, PhysicsWorld& o) : engine(e), owner(o) {
  filter.world = this;
  useCornerContactsOnTerrain(dispatcher);
  useClosedFormContactsForCapsulesOnStaticBoxes(dispatcher, config);
  world.moved = &moved;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(toBt(gravity));
  // Only awake objects get their bounds refreshed each step; static ones are refreshed when moved.
  world.setForceUpdateAllAabbs(false);
  gCalculateCombinedFrictionCallback = &averageFriction;
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  structureSerial = ~0ull;
  // Room for the usual number of heard pairs up front, so new contacts allocate nothing.
  tracked.reserve(256);
  spareNodes.reserve(256);
  for (uint64_t i = 0; i < 64; ++i) spareNodes.push_back(tracked.extract(tracked.emplace(i, TrackedPair{}).first));
  for (auto* list : {&triggerEnters, &triggerExits, &collisionEnters, &collisionStays}) list->reserve(64);
}

WorldImpl::~WorldImpl() {
  // The engine frees its objects before its systems, so this is only a safety net.
  while (!vehicles.empty()) removeVehicle(*vehicles.back());
  while (!joints.empty()) removeJoint(*joints.back());
  while (!bodies.empty()) removeBody(*bodies.back());
  while (!colliders.empty()) removeCollider(*colliders.back());
}

}  // namespace physics

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<physics::WorldImpl>(engine, *this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep(float dt) {
  if (!(dt > 0)) return;
  physics::WorldImpl& w = *impl_;
  w.prepare();
  w.syncIn();
  for (VehicleMotor* v : w.vehicles) v->beforeStep(dt);
  w.saveVelocities();
  w.step(dt);
  w.hastenSleep();
  w.writeBack();
  for (VehicleMotor* v : w.vehicles) v->afterStep();
  w.collectContacts();
  w.dispatch();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(physics::toBt(g));
  for (RigidBody* rb : impl_->bodies) impl_->applySettings(*rb);
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

const std::vector<RigidBody*>& PhysicsWorld::bodies() const { return impl_->bodies; }

int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (RigidBody* rb : impl_->bodies)
    if (rb->state().inWorld && !rb->isKinematic() && rb->state().body->isActive()) ++n;
  return n;
}

int PhysicsWorld::movedLastStep() const { return static_cast<int>(impl_->moved.size()); }

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

}  // namespace eng
