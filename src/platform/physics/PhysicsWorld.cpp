#include "platform/physics/PhysicsWorld.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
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

bool nearlyEqual(Vec3 a, Vec3 b) {
  const Vec3 d = glm::abs(a - b);
  return d.x <= 1e-4f * (1 + std::abs(a.x)) && d.y <= 1e-4f * (1 + std::abs(a.y)) && d.z <= 1e-4f * (1 + std::abs(a.z));
}

int layerOf(const GameObject& o) { return std::clamp(o.layer(), 0, PhysicsWorld::kLayers - 1); }

// Bullet's damping multiplies by (1 - d)^dt; pick d so one step multiplies by max(0, 1 - drag * dt).
float bulletDamping(float drag, float dt) {
  const float f = 1 - drag * dt;
  if (f <= 0) return 1;
  if (f >= 1) return 0;
  return 1 - std::pow(f, 1 / dt);
}

struct WakeCallback : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const ObjectTag* t = tagOf(o);
    if (t && t->body && !t->collider && !t->body->isKinematic()) o->activate(true);
    return true;
  }
};

}  // namespace

Mat4 frameInverse(Vec3 p, Quat q) { return glm::mat4_cast(glm::inverse(q)) * glm::translate(Mat4(1), -p); }

Placement placeIn(const Collider& c, const Mat4& inv) {
  const Mat4 m = inv * c.transform().localToWorld();
  Vec3 x(m[0]), y(m[1]), z(m[2]);
  Placement p;
  p.scale = {glm::length(x), glm::length(y), glm::length(z)};
  if (p.scale.x < 1e-8f || p.scale.y < 1e-8f || p.scale.z < 1e-8f) {
    p.rotation = Quat(1, 0, 0, 0);
  } else {
    x /= p.scale.x;
    y /= p.scale.y;
    z /= p.scale.z;
    if (glm::dot(glm::cross(x, y), z) < 0) x = -x;  // a mirrored object: the shapes are symmetric anyway
    p.rotation = glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
  }
  p.position = Vec3(m * Vec4(c.center(), 1));
  return p;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return world->shouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// ---------------------------------------------------------------------------------------------

WorldImpl::WorldImpl(Engine& e, PhysicsWorld& o) : engine(e), owner(o) {
  filter.world = this;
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

// ---------------------------------------------------------------------------------------------
// Bodies.

btTransform WorldImpl::bodyPoseFromObject(const RigidBody& rb) const {
  const Transform& t = rb.transform();
  const Quat q = t.rotation();
  return toBt(t.position() + q * rb.state().com, q);
}

void WorldImpl::addBody(RigidBody& rb) {
  BodyState& s = rb.state();
  if (s.world) return;
  GameObject& o = rb.gameObject();
  if (!bodyByObject.emplace(&o, &rb).second) {
    log("physics: \"" + o.name() + "\" already has a rigid body; the second one does nothing");
    return;
  }
  s.world = this;
  s.dying = false;
  s.listIndex = static_cast<int>(bodies.size());
  bodies.push_back(&rb);

  bodySync.push_back(SyncSlot{&rb.transform(), rb.transform().changeSerial(), false});
  s.com = Vec3(0);
  s.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, s.compound.get(), btVector3(0, 0, 0));
  info.m_startWorldTransform = bodyPoseFromObject(rb);
  s.body = PooledBody(new (bodyPool.take()) btRigidBody(info), PooledBodyDelete{&bodyPool});
  s.tag = ObjectTag{&rb, nullptr, layerOf(o), false, false};
  s.body->setUserPointer(&s.tag);
  s.body->setUserIndex2(0);
  if (rb.isKinematic()) s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  s.body->setLinearVelocity(toBt(s.pendingVelocity));
  s.body->setAngularVelocity(toBt(s.pendingAngularVelocity));
  s.pendingVelocity = s.pendingAngularVelocity = Vec3(0);
  s.inWorld = false;

  // Colliders already in the world below this object (down to the next body) now shape it.
  struct Walk {
    WorldImpl& w;
    RigidBody& rb;
    void visit(GameObject& g, bool top) {
      if (!top) {
        auto it = w.bodyByObject.find(&g);
        if (it != w.bodyByObject.end() && it->second != &rb) return;
      }
      for (size_t i = 0; i < g.components().size(); ++i) {
        auto* c = dynamic_cast<Collider*>(g.components()[i].get());
        if (c && c->state().world == &w && c->state().body != &rb) w.moveCollider(*c, &rb);
      }
      for (GameObject* ch : g.children()) visit(*ch, false);
    }
  };
  Walk{*this, rb}.visit(o, true);
  markDirty(rb);
  structureSerial = ~0ull;  // depths and listeners are worked out again before the next step
}

void WorldImpl::removeBody(RigidBody& rb) {
  BodyState& s = rb.state();
  if (s.world != this) return;
  s.dying = true;
  for (VehicleMotor* v : vehicles)
    if (v->body() == &rb) v->unbuild();
  for (Joint* j : joints)
    if (j->bodyA == &rb || j->bodyB == &rb) {
      if (j->constraint) world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->bodyA = j->bodyB = nullptr;
    }
  if (s.inWorld) world.removeRigidBody(s.body.get());
  s.inWorld = false;
  s.pendingVelocity = toVec(s.body->getLinearVelocity());
  s.pendingAngularVelocity = toVec(s.body->getAngularVelocity());
  auto it = bodyByObject.find(&rb.gameObject());
  if (it != bodyByObject.end() && it->second == &rb) bodyByObject.erase(it);

  // Its colliders join the next body up, or turn static.
  RigidBody* up = findOwner(rb.gameObject().parent());
  std::vector<Collider*> leaving = s.solids;
  leaving.insert(leaving.end(), s.triggers.begin(), s.triggers.end());
  for (Collider* c : leaving) moveCollider(*c, up);

  if (s.dirty) dirty.erase(std::remove(dirty.begin(), dirty.end(), &rb), dirty.end());
  s.dirty = false;
  RigidBody* last = bodies.back();
  bodies[s.listIndex] = last;
  bodySync[s.listIndex] = bodySync.back();
  last->state().listIndex = s.listIndex;
  bodies.pop_back();
  bodySync.pop_back();
  s.listIndex = -1;
  s.body.reset();
  s.compound.reset();
  s.solids.clear();
  s.children.clear();
  s.triggers.clear();
  s.world = nullptr;
  s.dying = false;
  structureSerial = ~0ull;
}

void WorldImpl::markDirty(RigidBody& rb) {
  BodyState& s = rb.state();
  if (s.dirty || s.world != this) return;
  s.dirty = true;
  dirty.push_back(&rb);
}

void WorldImpl::ensureBuilt(RigidBody& rb) {
  if (rb.state().world == this && rb.state().dirty) rebuildBody(rb);
}

void WorldImpl::rebuildBody(RigidBody& rb) {
  BodyState& s = rb.state();
  if (s.world != this) return;
  if (s.dirty) {
    s.dirty = false;
    auto it = std::find(dirty.begin(), dirty.end(), &rb);
    if (it != dirty.end()) *it = nullptr;  // prepare() may be walking the list
  }
  btRigidBody& b = *s.body;
  if (s.inWorld) world.removeRigidBody(&b);
  s.inWorld = false;
  b.setCollisionShape(s.compound.get());
  while (s.compound->getNumChildShapes() > 0) s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);

  const Transform& t = rb.transform();
  const Vec3 objPos = t.position();
  const Quat objRot = t.rotation();
  const Mat4 inv = frameInverse(objPos, objRot);

  // Each solid's shape for its scale within the body, and where it sits.
  s.children.clear();
  Vec3 weighted(0);
  float volume = 0;
  float smallest = 1e30f;
  for (Collider* c : s.solids) {
    ColliderState& cs = c->state();
    const Placement p = placeIn(*c, inv);
    if (!cs.shape || !nearlyEqual(p.scale, cs.builtScale)) buildShape(*c, p.scale);
    cs.placement = p;
    if (!cs.shape) continue;
    s.children.push_back(c);
    btVector3 lo, hi;
    cs.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    const float v = std::max(1e-9f, d.x() * d.y() * d.z());
    weighted += p.position * v;
    volume += v;
    const float minScale = std::min(p.scale.x, std::min(p.scale.y, p.scale.z));
    smallest = std::min(smallest, c->smallestExtent() * minScale);
  }

  // Centre of mass: given in the object's space, or the middle of the shapes.
  s.com = Vec3(0);
  bool centreGiven = false;
  if (rb.def().centerOfMass) {
    s.com = Vec3(inv * t.localToWorld() * Vec4(*rb.def().centerOfMass, 1));
    centreGiven = true;
  } else if (volume > 0) {
    s.com = weighted / volume;
  }

  const bool single = s.children.size() == 1;
  const Placement& first = single ? s.children[0]->state().placement : Placement{};
  const bool direct = single && std::abs(std::abs(first.rotation.w) - 1) < 1e-6f &&
                      (!centreGiven || nearlyEqual(s.com, first.position));
  if (direct) {
    s.com = first.position;
    b.setCollisionShape(s.children[0]->state().shape.get());
    s.usesCompound = false;
  } else {
    for (Collider* c : s.children) {
      const Placement& p = c->state().placement;
      s.compound->addChildShape(toBt(p.position - s.com, p.rotation), c->state().shape.get());
    }
    b.setCollisionShape(s.compound.get());
    s.usesCompound = true;
  }

  // Contact material of the first solid.
  if (!s.children.empty()) {
    b.setFriction(s.children[0]->friction());
    b.setRestitution(s.children[0]->bounciness());
  }
  s.builtScale = t.lossyScale();
  s.tag.layer = layerOf(rb.gameObject());
  s.tag.ignores = false;
  for (Collider* c : s.children) s.tag.ignores = s.tag.ignores || ignoreCount.count(c->id().serial) > 0;
  refreshBodyListeners(rb);
  s.ccdExtent = s.children.empty() ? 0 : smallest;

  const btTransform pose = toBt(objPos + objRot * s.com, objRot);
  b.setWorldTransform(pose);
  b.setInterpolationWorldTransform(pose);
  applySettings(rb);
  bodySync[s.listIndex].serial = t.changeSerial();
  world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  s.inWorld = true;
  applySettings(rb);  // adding resets the gravity
  b.activate(true);
  placeTriggers(rb);

  // Joints and a vehicle hold frames relative to the centre of mass: rebuilt at the next prepare.
  for (Joint* j : joints)
    if (j->bodyA == &rb || j->bodyB == &rb) {
      if (j->constraint) world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->bodyA = j->bodyB = nullptr;
    }
  for (VehicleMotor* v : vehicles)
    if (v->body() == &rb) v->unbuild();
}

void WorldImpl::applySettings(RigidBody& rb) {
  BodyState& s = rb.state();
  if (!s.body) return;
  btRigidBody& b = *s.body;
  const RigidBodyDef& d = rb.def();
  const bool kinematic = d.isKinematic;
  if (kinematic) {
    b.setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    if (!s.children.empty()) b.getCollisionShape()->calculateLocalInertia(d.mass, inertia);
    if (s.children.empty() || inertia.fuzzyZero()) inertia = btVector3(1, 1, 1) * (0.1f * d.mass);
    b.setMassProps(d.mass, inertia);
  }
  b.updateInertiaTensor();
  b.setDamping(bulletDamping(d.linearDrag, dt), bulletDamping(d.angularDrag, dt));
  b.setLinearFactor(btVector3((d.freeze & kFreezePositionX) ? 0 : 1, (d.freeze & kFreezePositionY) ? 0 : 1,
                              (d.freeze & kFreezePositionZ) ? 0 : 1));
  b.setAngularFactor(btVector3((d.freeze & kFreezeRotationX) ? 0 : 1, (d.freeze & kFreezeRotationY) ? 0 : 1,
                               (d.freeze & kFreezeRotationZ) ? 0 : 1));
  if (d.useGravity && !kinematic) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(toBt(gravity));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  if (d.continuousCollision && !kinematic && s.ccdExtent > 0) {
    b.setCcdMotionThreshold(0.5f * s.ccdExtent);
    b.setCcdSweptSphereRadius(0.4f * s.ccdExtent);
  } else {
    b.setCcdMotionThreshold(0);
    b.setCcdSweptSphereRadius(0);
  }
  if (!d.canSleep && !kinematic) {
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else if (b.getActivationState() == DISABLE_DEACTIVATION) {
    b.forceActivationState(ACTIVE_TAG);
  }
  b.activate(true);
}

void WorldImpl::setKinematic(RigidBody& rb) {
  BodyState& s = rb.state();
  if (!s.body) return;
  btRigidBody& b = *s.body;
  const bool wasIn = s.inWorld;
  if (wasIn) world.removeRigidBody(&b);
  s.inWorld = false;
  if (rb.isKinematic()) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setInterpolationWorldTransform(b.getWorldTransform());
  } else {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  b.forceActivationState(ACTIVE_TAG);
  applySettings(rb);
  if (wasIn) {
    world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
    applySettings(rb);
  }
}

void WorldImpl::reAdd(RigidBody& rb) {
  BodyState& s = rb.state();
  if (!s.inWorld) return;
  world.removeRigidBody(s.body.get());
  world.addRigidBody(s.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  applySettings(rb);
}

void WorldImpl::placeTriggers(RigidBody& rb) {
  BodyState& s = rb.state();
  if (s.triggers.empty()) return;
  const btTransform& tr = s.body->getWorldTransform();
  const Quat q = toQuat(tr.getRotation());
  const Vec3 objPos = toVec(tr.getOrigin()) - q * s.com;
  for (Collider* c : s.triggers) {
    ColliderState& cs = c->state();
    if (!cs.object) continue;
    cs.object->setWorldTransform(toBt(objPos + q * cs.placement.position, q * cs.placement.rotation));
  }
}

// ---------------------------------------------------------------------------------------------
// Colliders.

RigidBody* WorldImpl::findOwner(const GameObject* o) const {
  if (bodyByObject.empty()) return nullptr;
  for (; o; o = o->parent()) {
    auto it = bodyByObject.find(o);
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

uint32_t WorldImpl::listenersOf(const Collider& c) const {
  uint32_t m = 0;
  for (const auto& k : c.gameObject().components()) m |= k->hookMask();
  const RigidBody* b = c.state().body;
  if (b && &b->gameObject() != &c.gameObject())
    for (const auto& k : b->gameObject().components()) m |= k->hookMask();
  return m & kContactHooks;
}

void WorldImpl::addCollider(Collider& c) {
  ColliderState& s = c.state();
  if (s.world) return;
  s.world = this;
  s.listIndex = static_cast<int>(colliders.size());
  colliders.push_back(&c);
  s.builtScale = Vec3(0);
  attach(c, findOwner(&c.gameObject()));
  s.listen = listenersOf(c);
  if (s.listen) anyListener = true;
  if (s.object) s.object->setUserIndex2(static_cast<int>(s.listen));
}

void WorldImpl::removeCollider(Collider& c) {
  ColliderState& s = c.state();
  if (s.world != this) return;
  detach(c);
  Collider* last = colliders.back();
  colliders[s.listIndex] = last;
  last->state().listIndex = s.listIndex;
  colliders.pop_back();
  s.listIndex = -1;
  s.shape.reset();
  s.builtScale = Vec3(0);
  s.world = nullptr;
}

void WorldImpl::colliderChanged(Collider& c) {
  ColliderState& s = c.state();
  RigidBody* owner = s.body;
  detach(c);
  s.shape.reset();
  s.builtScale = Vec3(0);
  attach(c, owner);
  if (s.object) s.object->setUserIndex2(static_cast<int>(s.listen));
}

void WorldImpl::materialChanged(Collider& c) {
  ColliderState& s = c.state();
  if (s.object) {
    s.object->setFriction(c.friction());
    s.object->setRestitution(c.bounciness());
  } else if (s.body) {
    BodyState& bs = s.body->state();
    if (!bs.children.empty() && bs.children[0] == &c) {
      bs.body->setFriction(c.friction());
      bs.body->setRestitution(c.bounciness());
    }
  }
}

bool WorldImpl::buildShape(Collider& c, Vec3 scale) {
  ColliderState& s = c.state();
  s.shape.reset();
  s.shape = c.makeShape(scale, s.body != nullptr);
  s.builtScale = scale;
  return s.shape != nullptr;
}

void WorldImpl::attach(Collider& c, RigidBody* owner) {
  ColliderState& s = c.state();
  s.body = owner;
  if (owner && &owner->gameObject() != &c.gameObject()) ++belowBodyObject;
  s.tag = ObjectTag{owner, &c, layerOf(c.gameObject()), c.isTrigger(), ignoreCount.count(c.id().serial) > 0};
  if (owner && !c.isTrigger()) {
    owner->state().solids.push_back(&c);
    markDirty(*owner);
    return;
  }
  makeStandalone(c);
  if (owner) {
    BodyState& bs = owner->state();
    s.triggerIndex = static_cast<int>(bs.triggers.size());
    bs.triggers.push_back(&c);
  } else {
    s.standaloneIndex = static_cast<int>(statics.size());
    statics.push_back(&c);
    staticSync.push_back(SyncSlot{&c.transform(), s.syncedSerial, false});
  }
}

void WorldImpl::makeStandalone(Collider& c) {
  ColliderState& s = c.state();
  RigidBody* owner = s.body;
  Placement p;
  if (owner) {
    const Transform& bt = owner->transform();
    p = placeIn(c, frameInverse(bt.position(), bt.rotation()));
  } else {
    p = placeIn(c, Mat4(1));
  }
  s.placement = p;
  s.syncedSerial = c.transform().changeSerial();
  if (!buildShape(c, p.scale)) return;
  s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setFriction(c.friction());
  o.setRestitution(c.bounciness());
  o.setUserPointer(&s.tag);
  o.setUserIndex2(static_cast<int>(s.listen));
  if (owner) {
    // Follows its body; awake so it is tested against sleeping neighbours too.
    const Transform& bt = owner->transform();
    o.setWorldTransform(toBt(bt.position() + bt.rotation() * p.position, bt.rotation() * p.rotation));
    o.forceActivationState(ACTIVE_TAG);
  } else {
    o.setWorldTransform(toBt(p.position, p.rotation));
    o.forceActivationState(ISLAND_SLEEPING);
  }
  world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!owner) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    wakeAround(lo, hi);
  }
}

void WorldImpl::detach(Collider& c) {
  ColliderState& s = c.state();
  if (s.object) {
    btVector3 lo, hi;
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
    world.removeCollisionObject(s.object.get());
    s.object.reset();
    if (!s.body) wakeAround(lo, hi);  // what rested on it falls
  }
  if (s.standaloneIndex >= 0) {
    Collider* last = statics.back();
    statics[s.standaloneIndex] = last;
    staticSync[s.standaloneIndex] = staticSync.back();
    last->state().standaloneIndex = s.standaloneIndex;
    statics.pop_back();
    staticSync.pop_back();
    s.standaloneIndex = -1;
  }
  if (RigidBody* owner = s.body) {
    if (&owner->gameObject() != &c.gameObject()) --belowBodyObject;
    BodyState& bs = owner->state();
    if (s.triggerIndex >= 0) {
      Collider* last = bs.triggers.back();
      bs.triggers[s.triggerIndex] = last;
      last->state().triggerIndex = s.triggerIndex;
      bs.triggers.pop_back();
      s.triggerIndex = -1;
    } else {
      bs.solids.erase(std::remove(bs.solids.begin(), bs.solids.end(), &c), bs.solids.end());
      const bool used = std::find(bs.children.begin(), bs.children.end(), &c) != bs.children.end();
      if (used) bs.children.erase(std::remove(bs.children.begin(), bs.children.end(), &c), bs.children.end());
      // The body may point at this collider's shape: rebuild it now, before the shape can go.
      if (used && !bs.dying) rebuildBody(*owner);
    }
  }
  s.body = nullptr;
}

void WorldImpl::moveCollider(Collider& c, RigidBody* owner) {
  if (c.state().body == owner && owner) return;
  detach(c);
  // The shape depends on where it sits, and a moving mesh is built differently.
  c.state().shape.reset();
  c.state().builtScale = Vec3(0);
  attach(c, owner);
  c.state().listenSignature = ~0ull;
  c.state().listen = listenersOf(c);
  if (c.state().listen) anyListener = true;
  if (c.state().object) c.state().object->setUserIndex2(static_cast<int>(c.state().listen));
}

void WorldImpl::placeStandalone(Collider& c) {
  ColliderState& s = c.state();
  const Placement p = placeIn(c, Mat4(1));
  s.placement = p;
  if (!s.object) return;
  btCollisionObject& o = *s.object;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  if (!nearlyEqual(p.scale, s.builtScale)) {
    world.removeCollisionObject(&o);
    if (!buildShape(c, p.scale)) {
      s.object.reset();
      wakeAround(lo, hi);
      return;
    }
    o.setCollisionShape(s.shape.get());
    o.setWorldTransform(toBt(p.position, p.rotation));
    world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  } else {
    o.setWorldTransform(toBt(p.position, p.rotation));
    world.updateSingleAabb(&o);
  }
  wakeAround(lo, hi);
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  wakeAround(lo, hi);
}

void WorldImpl::refreshProxy(btCollisionObject* o) {
  if (!o || !o->getBroadphaseHandle()) return;
  world.refreshBroadphaseProxy(o);
  // Pairs come back only where one side is awake.
  const ObjectTag* t = tagOf(o);
  if (t && t->body && !t->collider) o->activate(true);
}

void WorldImpl::wakeAround(const btVector3& lo, const btVector3& hi) {
  if (bodies.empty()) return;
  WakeCallback cb;
  broadphase.aabbTest(lo - btVector3(0.05f, 0.05f, 0.05f), hi + btVector3(0.05f, 0.05f, 0.05f), cb);
}

// ---------------------------------------------------------------------------------------------
// Joints and vehicles.

void WorldImpl::addJoint(Joint& j) {
  if (j.registered) return;
  j.registered = true;
  j.listIndex = static_cast<int>(joints.size());
  joints.push_back(&j);
}

void WorldImpl::removeJoint(Joint& j) {
  if (!j.registered) return;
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

bool bodyReady(const RigidBody* rb, const WorldImpl* w) {
  return rb && rb->state().world == w && rb->state().inWorld && !rb->state().dirty;
}

}  // namespace

void buildJoint(WorldImpl& w, Joint& j) {
  RigidBody* a = j.gameObject().getComponent<RigidBody>();
  const JointDef& d = j.def();
  RigidBody* b = d.connectedBody.get();
  if (!bodyReady(a, &w)) return;
  if (!d.connectedBody.isNull() && !bodyReady(b, &w)) return;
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
  w.world.addConstraint(c.get(), !d.enableCollision);
  j.constraint = std::move(c);
  j.bodyA = a;
  j.bodyB = b;
}

void WorldImpl::addVehicle(VehicleMotor& v) {
  if (v.listIndex >= 0) return;
  v.listIndex = static_cast<int>(vehicles.size());
  vehicles.push_back(&v);
}

void WorldImpl::removeVehicle(VehicleMotor& v) {
  if (v.listIndex < 0) return;
  v.unbuild();
  VehicleMotor* last = vehicles.back();
  vehicles[v.listIndex] = last;
  last->listIndex = v.listIndex;
  vehicles.pop_back();
  v.listIndex = -1;
}

// ---------------------------------------------------------------------------------------------
// The step.

void WorldImpl::prepare() {
  if (engine.structureSerial() != structureSerial) {
    structureSerial = engine.structureSerial();
    revalidate();
  }
  for (size_t i = 0; i < dirty.size(); ++i)
    if (RigidBody* rb = dirty[i]; rb && rb->state().dirty) rebuildBody(*rb);
  dirty.clear();
  for (Joint* j : joints) {
    if (!j->constraint) buildJoint(*this, *j);
    if (j->constraint) {
      // Between two kinematic (or static) bodies a joint has nothing to solve.
      const bool live = !j->bodyA->isKinematic() || (j->bodyB && !j->bodyB->isKinematic());
      if (j->constraint->isEnabled() != live) j->constraint->setEnabled(live);
    }
  }
  for (VehicleMotor* v : vehicles)
    if (!v->vehicle()) v->build();
}

void WorldImpl::revalidate() {
  // Colliders below a body's object may have been moved out from under it (or under another body).
  if (belowBodyObject > 0) {
    for (RigidBody* rb : bodies) {
      BodyState& s = rb->state();
      for (auto* list : {&s.solids, &s.triggers})
        for (Collider* c : *list)
          if (&c->gameObject() != &rb->gameObject() && findOwner(&c->gameObject()) != rb) rehome.push_back(c);
    }
    for (Collider* c : rehome) moveCollider(*c, findOwner(&c->gameObject()));
    rehome.clear();
  }

  // Bodies below other bodies write their poses after them. Debris shares parents: one walk each.
  nestedBodies = false;
  const GameObject* lastParent = nullptr;
  int lastDepth = 0;
  for (RigidBody* rb : bodies) {
    const GameObject* parent = rb->gameObject().parent();
    int depth = 0;
    if (parent && parent == lastParent) {
      depth = lastDepth;
    } else {
      for (const GameObject* p = parent; p; p = p->parent())
        if (bodyByObject.count(p)) ++depth;
    }
    lastParent = parent;
    lastDepth = depth;
    rb->state().depth = depth;
    nestedBodies = nestedBodies || depth > 0;
  }

  // Which collision objects anyone listens to: worked out again where components came or went.
  anyListener = false;
  for (Collider* c : colliders) {
    ColliderState& s = c->state();
    const GameObject& own = c->gameObject();
    RigidBody* b = s.body;
    // The component pointers themselves sit in the lists: a cheap mark of what is there.
    uint64_t sig = 1469598103934665603ull;
    auto mix = [&sig](const GameObject& o) {
      for (const auto& k : o.components()) sig = (sig ^ reinterpret_cast<uintptr_t>(k.get())) * 1099511628211ull;
      sig = (sig ^ o.components().size()) * 1099511628211ull;
    };
    mix(own);
    if (b && &b->gameObject() != &own) mix(b->gameObject());
    if (sig != s.listenSignature) {
      s.listenSignature = sig;
      const uint32_t was = s.listen;
      s.listen = listenersOf(*c);
      if (s.object) s.object->setUserIndex2(static_cast<int>(s.listen));
      else if (b && s.listen != was) refreshBodyListeners(*b);
    }
    anyListener = anyListener || s.listen != 0;
  }
}

void WorldImpl::refreshBodyListeners(RigidBody& rb) {
  uint32_t m = 0;
  for (Collider* c : rb.state().children) m |= c->state().listen;
  rb.state().body->setUserIndex2(static_cast<int>(m));
}

void WorldImpl::syncIn() {
  // Only the packed slots and the transforms are read for bodies nobody moved.
  for (size_t i = 0; i < bodySync.size(); ++i) {
    SyncSlot& slot = bodySync[i];
    if (slot.pendingMove) {
      slot.pendingMove = false;
      BodyState& s = bodies[i]->state();
      if (s.hasMovePosition) slot.transform->setPosition(s.movePosition);
      if (s.hasMoveRotation) slot.transform->setRotation(s.moveRotation);
      s.hasMovePosition = s.hasMoveRotation = false;
    }
    const uint32_t serial = slot.transform->changeSerial();
    if (serial == slot.serial) continue;
    // Moved by code (or carried by a parent).
    RigidBody* rb = bodies[i];
    BodyState& s = rb->state();
    if (!s.inWorld) continue;  // built before the step anyway
    if (!nearlyEqual(slot.transform->lossyScale(), s.builtScale)) {
      rebuildBody(*rb);
      continue;
    }
    slot.serial = serial;
    const btTransform pose = bodyPoseFromObject(*rb);
    btRigidBody& b = *s.body;
    // A kinematic body keeps its last pose as the interpolation one: Bullet works out the
    // velocity it pushes with from the two.
    if (!rb->isKinematic()) b.setInterpolationWorldTransform(pose);
    b.setWorldTransform(pose);
    b.activate(true);
    placeTriggers(*rb);
  }
  for (size_t i = 0; i < staticSync.size(); ++i) {
    SyncSlot& slot = staticSync[i];
    const uint32_t serial = slot.transform->changeSerial();
    if (serial == slot.serial) continue;
    slot.serial = serial;
    Collider* c = statics[i];
    if (findOwner(&c->gameObject())) {
      rehome.push_back(c);  // moved in under a body
      continue;
    }
    placeStandalone(*c);
  }
  for (Collider* c : rehome) moveCollider(*c, findOwner(&c->gameObject()));
  rehome.clear();
  for (size_t i = 0; i < dirty.size(); ++i)
    if (RigidBody* rb = dirty[i]; rb && rb->state().dirty) rebuildBody(*rb);
  dirty.clear();
}

void WorldImpl::saveVelocities() {
  if (!anyListener) return;  // only contact events read them
  for (RigidBody* rb : bodies) {
    BodyState& s = rb->state();
    const btRigidBody& b = *s.body;
    if (b.isActive() || !s.preVelocity.isZero()) {
      s.preVelocity = b.getLinearVelocity();
      s.preAngularVelocity = b.getAngularVelocity();
    }
  }
}

void WorldImpl::step(float stepDt) {
  if (stepDt != dt) {
    dt = stepDt;
    for (RigidBody* rb : bodies) applySettings(*rb);  // drag is worked out per step length
  }
  moved.clear();
  world.stepSimulation(stepDt, 0, stepDt);
  ++steps;
}

void WorldImpl::writeBack() {
  if (moved.empty()) return;
  // Debris shares parents (the broken object): their inverse is worked out once for the run.
  const GameObject* cachedParent = nullptr;
  uint32_t cachedSerial = 0;
  Mat4 parentInverse(1);
  Quat parentRotationInverse(1, 0, 0, 0);
  auto write = [&](RigidBody& rb) {
    BodyState& s = rb.state();
    const btTransform& tr = s.body->getWorldTransform();
    const Quat q = toQuat(tr.getRotation());
    const Vec3 p = toVec(tr.getOrigin()) - q * s.com;
    Transform& t = rb.transform();
    if (const GameObject* parent = rb.gameObject().parent()) {
      const Transform& pt = parent->transform();
      if (parent != cachedParent || pt.changeSerial() != cachedSerial) {
        cachedParent = parent;
        cachedSerial = pt.changeSerial();
        parentInverse = glm::inverse(pt.localToWorld());
        parentRotationInverse = glm::inverse(pt.rotation());
      }
      t.setLocalPosition(Vec3(parentInverse * Vec4(p, 1)));
      t.setLocalRotation(parentRotationInverse * q);
    } else {
      t.setLocalPosition(p);
      t.setLocalRotation(q);
    }
    bodySync[s.listIndex].serial = t.changeSerial();
    if (!s.triggers.empty()) placeTriggers(rb);
  };
  movedNested.clear();
  for (RigidBody* rb : moved) {
    if (nestedBodies && rb->state().depth > 0) {
      movedNested.push_back(rb);
      continue;
    }
    write(*rb);
  }
  if (movedNested.empty()) return;
  // Parents first, so a child's local pose is worked out from its parent's new one.
  std::sort(movedNested.begin(), movedNested.end(),
            [](const RigidBody* a, const RigidBody* b) { return a->state().depth < b->state().depth; });
  for (RigidBody* rb : movedNested) write(*rb);
}

void EngineWorld::synchronizeMotionStates() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    if (!b->isActive() || b->isStaticOrKinematicObject()) continue;
    if (const ObjectTag* t = tagOf(b); t && t->body) moved->push_back(t->body);
  }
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

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) {
    log("physics: layers run from 0 to 31; ignoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
        ") does nothing");
    return;
  }
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->layerIgnore[x] |= 1u << y;
    else
      impl_->layerIgnore[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Layers are read again, and every pair is filtered again.
  for (RigidBody* rb : impl_->bodies) rb->state().tag.layer = std::clamp(rb->gameObject().layer(), 0, kLayers - 1);
  for (Collider* c : impl_->colliders) c->state().tag.layer = std::clamp(c->gameObject().layer(), 0, kLayers - 1);
  auto& objs = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < objs.size(); ++i) impl_->refreshProxy(objs[i]);
}

bool PhysicsWorld::layerCollisionIgnored(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
  return (impl_->layerIgnore[a] >> b) & 1u;
}

namespace {
uint64_t pairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}
}  // namespace

void PhysicsWorld::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
  physics::WorldImpl& w = *impl_;
  const uint64_t key = pairKey(a.id().serial, b.id().serial);
  const bool had = w.ignoredPairs.count(key) > 0;
  if (had == ignore) return;
  for (const Collider* c : {&a, &b}) {
    int& n = w.ignoreCount[c->id().serial];
    n += ignore ? 1 : -1;
    if (n <= 0) w.ignoreCount.erase(c->id().serial);
  }
  if (ignore)
    w.ignoredPairs.insert(key);
  else
    w.ignoredPairs.erase(key);
  for (const Collider* c : {&a, &b}) {
    physics::ColliderState& s = c->state();
    const bool flagged = w.ignoreCount.count(c->id().serial) > 0;
    s.tag.ignores = flagged;
    if (s.world != &w) continue;
    if (s.body) {
      s.body->state().tag.ignores = false;
      for (Collider* k : s.body->state().solids)
        s.body->state().tag.ignores = s.body->state().tag.ignores || w.ignoreCount.count(k->id().serial) > 0;
    }
    w.refreshProxy(w.objectOf(*c));
  }
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
  return impl_->ignoredPairs.count(pairKey(a.id().serial, b.id().serial)) > 0;
}

void PhysicsWorld::refreshLayers(GameObject& object) {
  physics::WorldImpl& w = *impl_;
  auto it = w.bodyByObject.find(&object);
  if (it != w.bodyByObject.end()) {
    it->second->state().tag.layer = std::clamp(object.layer(), 0, kLayers - 1);
    w.reAdd(*it->second);
  }
  for (const auto& k : object.components())
    if (auto* c = dynamic_cast<Collider*>(k.get()); c && c->state().world == &w) {
      c->state().tag.layer = std::clamp(object.layer(), 0, kLayers - 1);
      w.refreshProxy(c->state().object.get());
    }
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

int PhysicsWorld::awakeBodyCount() const {
  int n = 0;
  for (RigidBody* rb : impl_->bodies)
    if (rb->state().inWorld && !rb->isKinematic() && rb->state().body->isActive()) ++n;
  return n;
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

}  // namespace eng
