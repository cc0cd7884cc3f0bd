// Rigid bodies in the world: adding and removing them, building their shapes from their colliders,
// their settings, and the stand-alone triggers that follow them.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/VehicleMotor.h"

namespace eng {
namespace physics {

namespace {

// Bullet's damping multiplies by (1 - d)^dt; pick d so one step multiplies by max(0, 1 - drag * dt).
float bulletDamping(float drag, float dt) {
  // With drag 0.5 and dt 0.02, f is 0.99 and the result is 1 - 0.99^50, about 0.395; Bullet then
  // raises 0.605 to the power 0.02 and gets 0.99 back.
  const float f = 1 - drag * dt;
  // Drag so strong that one step uses up all speed (60 at dt 0.02 gives f = -0.2) stops the body
  // outright; a negative base would turn pow into NaN.
  if (f <= 0) return 1;
  if (f >= 1) return 0;
  return 1 - std::pow(f, 1 / dt);
}

}  // namespace

// A Bullet body's origin is its centre of mass, so the object's position is shifted by the rotated
// s.com. An object at (10, 0, 0) turned 90 degrees about Y with com (0, 0, 1) gives a body at (11,
// 0, 0). placeTriggers undoes the same shift.
btTransform WorldImpl::bodyPoseFromObject(const RigidBody& rb) const {
  const Transform& t = rb.transform();
  const Quat q = t.rotation();
  return toBt(t.position() + q * rb.state().com, q);
}

// Registers the body and creates its Bullet counterpart around an empty compound, but does not put
// it in the Bullet world: markDirty queues it and rebuildBody adds it once the shapes are known. A
// body that already has a world is left alone.
void WorldImpl::addBody(RigidBody& rb) {
  BodyState& s = rb.state();
  if (s.world) return;
  GameObject& o = rb.gameObject();
  // emplace keeps the existing entry, so the first body stays the owner. The refused one keeps a
  // null world, which makes a later removeBody on it return at once.
  if (!bodyByObject.emplace(&o, &rb).second) {
    log("physics: \"" + o.name() + "\" already has a rigid body; the second one does nothing");
    return;
  }
  s.world = this;
  s.dying = false;
  s.listIndex = static_cast<int>(bodies.size());
  bodies.push_back(&rb);

  // bodies and bodySync run in parallel and s.listIndex indexes both, so they must grow and shrink
  // together. The kBodySlot bit tells this watch from those of static colliders, which use the
  // bare index.
  bodySync.push_back(SyncSlot{&rb.transform(), rb.transform().changeSerial(), false, 0});
  bodySync.back().watch = watchSlot(rb.transform(), kBodySlot | static_cast<uint32_t>(s.listIndex));
  // Must be cleared before bodyPoseFromObject reads it below.
  s.com = Vec3(0);
  s.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, s.compound.get(), btVector3(0, 0, 0));
  info.m_startWorldTransform = bodyPoseFromObject(rb);
  s.body = PooledBody(new (bodyPool.take()) btRigidBody(info), PooledBodyDelete{&bodyPool});
  // A tag with a body and no collider stands for the whole body; triggers carry both. The pair
  // filters and the waking code tell them apart this way.
  s.tag = ObjectTag{&rb, nullptr, layerOf(o), false, false};
  s.body->setUserPointer(&s.tag);
  s.body->setUserIndex2(0);
  if (rb.isKinematic()) s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  // Velocities kept while there was no Bullet body, including those saved by removeBody, go over
  // to the new one and are then cleared so they apply once.
  s.body->setLinearVelocity(toBt(s.pendingVelocity));
  s.body->setAngularVelocity(toBt(s.pendingAngularVelocity));
  s.pendingVelocity = s.pendingAngularVelocity = Vec3(0);
  s.inWorld = false;

  // Colliders already in the world below this object (down to the next body) now shape it.
  struct Walk {
    WorldImpl& w;
    RigidBody& rb;
    void visit(GameObject& g, bool top) {
      // An object with another registered body owns everything below it, so the walk stops there.
      // The top object needs no such test.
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

// Undoes addBody. Whatever refers to the Bullet body (vehicles, joints, the world) lets go first,
// then the colliders find a new owner, and the body itself is freed last.
void WorldImpl::removeBody(RigidBody& rb) {
  BodyState& s = rb.state();
  if (s.world != this) return;
  // Set before the colliders leave: otherwise detach would rebuild this body once for each solid
  // it loses.
  s.dying = true;
  for (VehicleMotor* v : vehicles)
    if (v->body() == &rb) v->unbuild();
  dropJoints(rb);
  if (s.inWorld) world.removeRigidBody(s.body.get());
  s.inWorld = false;
  s.parked = false;
  s.pendingVelocity = toVec(s.body->getLinearVelocity());
  s.pendingAngularVelocity = toVec(s.body->getAngularVelocity());
  auto it = bodyByObject.find(&rb.gameObject());
  if (it != bodyByObject.end() && it->second == &rb) bodyByObject.erase(it);

  // Its colliders join the next body up, or turn static.
  RigidBody* up = findOwner(rb.gameObject().parent());
  // A copy, because moveCollider ends in detach, which edits s.solids and s.triggers during the
  // loop.
  std::vector<Collider*> leaving = s.solids;
  leaving.insert(leaving.end(), s.triggers.begin(), s.triggers.end());
  for (Collider* c : leaving) moveCollider(*c, up);

  if (s.dirty) dirty.erase(std::remove(dirty.begin(), dirty.end(), &rb), dirty.end());
  s.dirty = false;
  // Constant-time removal: the last body takes the freed slot. Removing index 1 of 4 moves body 3
  // into slot 1 and renumbers its watch from 3 to 1. The old watch has to be dropped before its
  // slot is overwritten. When the body is itself the last, the copies change nothing and no
  // renumbering is needed.
  const auto index = static_cast<uint32_t>(s.listIndex), lastIndex = static_cast<uint32_t>(bodies.size() - 1);
  unwatchSlot(bodySync[index].watch, kBodySlot | index);
  RigidBody* last = bodies.back();
  bodies[s.listIndex] = last;
  bodySync[s.listIndex] = bodySync.back();
  last->state().listIndex = s.listIndex;
  if (index != lastIndex) renumberSlot(bodySync[index].watch, kBodySlot | lastIndex, kBodySlot | index);
  bodies.pop_back();
  bodySync.pop_back();
  // Only after the swap, since last may be this very body and would have had its index written
  // back.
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

// The flag keeps a body from being queued twice, however many colliders change before the next
// rebuild.
void WorldImpl::markDirty(RigidBody& rb) {
  BodyState& s = rb.state();
  if (s.dirty || s.world != this) return;
  s.dirty = true;
  dirty.push_back(&rb);
}

// Brings one body up to date ahead of its turn; rebuildBody also blanks its queue entry, so it is
// not built again later.
void WorldImpl::ensureBuilt(RigidBody& rb) {
  if (rb.state().world == this && rb.state().dirty) rebuildBody(rb);
}

// Builds the body afresh from s.solids: measure each solid, choose the centre of mass, pick a
// direct or compound shape, take the pose from the object, then add the body to the world or park
// it.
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
  // The body may point straight at a collider's shape, and buildShape below can free that shape.
  // Switching to the compound and emptying it first leaves no pointer to a freed shape.
  b.setCollisionShape(s.compound.get());
  ++shapesBuilt;
  while (s.compound->getNumChildShapes() > 0) s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);

  const Transform& t = rb.transform();
  const Vec3 objPos = t.position();
  const Quat objRot = t.rotation();
  // This inverse takes out position and rotation but not scale, so each placement's scale still
  // includes that of the body's object.
  const Mat4 inv = frameInverse(objPos, objRot);

  // Each solid's shape for its scale within the body, and where it sits.
  s.children.clear();
  Vec3 weighted(0);
  float volume = 0;
  float smallest = 1e30f;
  for (Collider* c : s.solids) {
    ColliderState& cs = c->state();
    const Placement p = placeIn(*c, inv);
    // A shape is kept while its scale is unchanged; resetting builtScale to zero or dropping the
    // shape forces a new one. A solid that yields no shape is skipped and adds nothing to the
    // body.
    if (!cs.shape || !nearlyEqual(p.scale, cs.builtScale)) buildShape(*c, p.scale);
    cs.placement = p;
    if (!cs.shape) continue;
    s.children.push_back(c);
    btVector3 lo, hi;
    cs.shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    // Solids are weighted by the volume of their bounding boxes, not by their true volume. Boxes
    // of volume 1 at x = 0 and 2 at x = 3 put the centre at x = 2. The floor gives a flat shape
    // some weight, so the division below is never by zero.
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
    // Going through world space and back applies the object's scale: with a uniform scale of 2, a
    // given centre of (0, 1, 0) becomes (0, 2, 0).
    s.com = Vec3(inv * t.localToWorld() * Vec4(*rb.def().centerOfMass, 1));
    centreGiven = true;
  } else if (volume > 0) {
    s.com = weighted / volume;
  }

  const bool single = s.children.size() == 1;
  const Placement& first = single ? s.children[0]->state().placement : Placement{};
  // A lone solid can serve as the body's shape only if it is not turned against the object (w of 1
  // and -1 are the same rotation; the tolerance allows about 0.16 degrees) and its middle is the
  // centre of mass. Otherwise the compound has to hold the offset.
  const bool direct = single && std::abs(std::abs(first.rotation.w) - 1) < 1e-6f &&
                      (!centreGiven || nearlyEqual(s.com, first.position));
  if (direct) {
    s.com = first.position;
    b.setCollisionShape(s.children[0]->state().shape.get());
    s.usesCompound = false;
  } else {
    for (Collider* c : s.children) {
      const Placement& p = c->state().placement;
      // Children sit relative to the centre of mass, because that is the body's origin.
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
  // One solid with an ignored partner flags the whole body; shouldPair looks pairs up only when
  // both sides are flagged.
  for (Collider* c : s.children) s.tag.ignores = s.tag.ignores || ignoreCount.count(c->id().serial) > 0;
  refreshBodyListeners(rb);
  s.ccdExtent = s.children.empty() ? 0 : smallest;

  const btTransform pose = toBt(objPos + objRot * s.com, objRot);
  b.setWorldTransform(pose);
  b.setInterpolationWorldTransform(pose);
  // Needed before adding as well: Bullet files a body as static or moving by a flag that
  // setMassProps sets, and a body that parks gets its settings only here.
  applySettings(rb);
  bodySync[s.listIndex].serial = t.changeSerial();
  ++bodiesChanged;
  if (parks(rb)) {
    park(rb);
    return;
  }
  s.parked = false;
  world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  s.inWorld = true;
  rb.transform().rearm();
  applySettings(rb);  // adding resets the gravity
  b.activate(true);
  placeTriggers(rb);

  // Joints and a vehicle hold frames relative to the centre of mass: rebuilt at the next prepare.
  dropJoints(rb);
  for (VehicleMotor* v : vehicles)
    if (v->body() == &rb) v->unbuild();
}

// Copies the definition into the Bullet body. It relies on s.children, the current shape and
// s.ccdExtent from rebuildBody, can be repeated freely, and ends by waking the body.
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
    // Bullet treats zero inertia as unable to turn, so a body with no shapes or a vanishing
    // inertia gets a tenth of its mass on each axis: mass 10 gives (1, 1, 1).
    if (s.children.empty() || inertia.fuzzyZero()) inertia = btVector3(1, 1, 1) * (0.1f * d.mass);
    b.setMassProps(d.mass, inertia);
  }
  b.updateInertiaTensor();
  b.setDamping(bulletDamping(d.linearDrag, dt), bulletDamping(d.angularDrag, dt));
  b.setLinearFactor(btVector3((d.freeze & kFreezePositionX) ? 0 : 1, (d.freeze & kFreezePositionY) ? 0 : 1,
                              (d.freeze & kFreezePositionZ) ? 0 : 1));
  b.setAngularFactor(btVector3((d.freeze & kFreezeRotationX) ? 0 : 1, (d.freeze & kFreezeRotationY) ? 0 : 1,
                               (d.freeze & kFreezeRotationZ) ? 0 : 1));
  // setGravity stores a force worked out from the mass, so this has to follow setMassProps. The
  // flag stops Bullet from putting the world's gravity back when the body is added.
  if (d.useGravity && !kinematic) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(toBt(gravity));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  if (d.continuousCollision && !kinematic && s.ccdExtent > 0) {
    // With an extent of 0.2, a step longer than 0.1 is swept with a sphere of radius 0.08, small
    // enough to fit inside the shape's thinnest part.
    b.setCcdMotionThreshold(0.5f * s.ccdExtent);
    b.setCcdSweptSphereRadius(0.4f * s.ccdExtent);
  } else {
    b.setCcdMotionThreshold(0);
    b.setCcdSweptSphereRadius(0);
  }
  if (!d.canSleep && !kinematic) {
    // Bullet's plain setter will not replace DISABLE_DEACTIVATION, so both entering and leaving
    // that state are forced.
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else if (b.getActivationState() == DISABLE_DEACTIVATION) {
    b.forceActivationState(ACTIVE_TAG);
  }
  if (d.ragdollPart) b.setFlags(b.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  b.activate(true);
}

// Applies a changed kinematic setting along one of three paths: into parking, out of parking, or a
// change of flags with the body taken out and put back.
void WorldImpl::setKinematic(RigidBody& rb) {
  ++jointsTouched;
  BodyState& s = rb.state();
  if (!s.body) return;
  btRigidBody& b = *s.body;
  // A body not yet built is neither in the world nor parked. It gets its flags here but is left
  // for rebuildBody to add.
  const bool wasIn = s.inWorld || s.parked;
  if (s.inWorld) world.removeRigidBody(&b);
  s.inWorld = false;
  if (wasIn && parks(rb)) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    applySettings(rb);
    park(rb);
    return;
  }
  if (s.parked) {
    unpark(rb);  // joins where its object stands now
    return;
  }
  if (rb.isKinematic()) {
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the gap between these two transforms; making
    // them equal keeps the switch from looking like a sudden move.
    b.setInterpolationWorldTransform(b.getWorldTransform());
  } else {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    s.stillTime = 0;
    s.hasMoved = s.hasFlown = false;  // let go at rest: 2 s before it may sleep, as a new body
  }
  b.forceActivationState(ACTIVE_TAG);
  applySettings(rb);
  if (wasIn) {
    world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    s.inWorld = true;
    applySettings(rb);
  }
}

// The constraint leaves the world before it is freed, as the world holds a bare pointer to it. The
// joint stays listed with null bodies, which marks it as not built.
void WorldImpl::dropJoints(RigidBody& rb) {
  ++jointsTouched;
  for (Joint* j : joints)
    if (j->bodyA == &rb || j->bodyB == &rb) {
      if (j->constraint) world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->bodyA = j->bodyB = nullptr;
    }
}

// Kinematic bodies stay out of the Bullet world unless their definition asks otherwise.
bool WorldImpl::parks(const RigidBody& rb) const { return rb.isKinematic() && !rb.def().inWorldWhileKinematic; }

// The Bullet body and its shape are kept, so unpark can add it again without a rebuild.
void WorldImpl::park(RigidBody& rb) {
  BodyState& s = rb.state();
  // Its joints go with it; their frames stay, so they are built the same when it joins again.
  dropJoints(rb);
  if (s.inWorld) world.removeRigidBody(s.body.get());
  s.inWorld = false;
  s.parked = true;
}

void WorldImpl::unpark(RigidBody& rb) {
  BodyState& s = rb.state();
  btRigidBody& b = *s.body;
  s.parked = false;
  ++bodiesChanged;
  b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  // The object may have moved while the body was out of the world, so the pose is read afresh and
  // the old velocities are dropped.
  const btTransform pose = bodyPoseFromObject(rb);
  b.setWorldTransform(pose);
  b.setInterpolationWorldTransform(pose);
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  bodySync[s.listIndex].serial = rb.transform().changeSerial();
  b.forceActivationState(ACTIVE_TAG);
  applySettings(rb);
  world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  s.inWorld = true;
  rb.transform().rearm();
  applySettings(rb);  // adding resets the gravity
  b.activate(true);
  placeTriggers(rb);
}

// Taking the body out and putting it back makes Bullet filter its pairs again, as after a layer
// change. Bodies outside the world need nothing, since they are filtered when they join.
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
  // Works back from the Bullet pose to the object's position, because trigger placements are
  // relative to the object and not to the centre of mass.
  const Vec3 objPos = toVec(tr.getOrigin()) - q * s.com;
  for (Collider* c : s.triggers) {
    ColliderState& cs = c->state();
    if (!cs.object) continue;
    cs.object->setWorldTransform(toBt(objPos + q * cs.placement.position, q * cs.placement.rotation));
  }
}

}  // namespace physics

}  // namespace eng
