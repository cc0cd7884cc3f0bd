// Free shapes: colliders with a collision object of their own (static ones, and triggers), where
// they sit, and waking the bodies around them when they change.
#include <glm/gtx/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/VehicleMotor.h"

namespace eng {
namespace physics {

namespace {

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

namespace {

Placement placeBy(const Collider& c, const Mat4& m) {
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

}  // namespace

Placement placeIn(const Collider& c, const Mat4& inv) { return placeBy(c, inv * c.transform().localToWorld()); }

Placement placeInWorld(const Collider& c) {
  const Transform& t = c.transform();
  if (t.lossyScale() != Vec3(1)) return placeBy(c, t.localToWorld());
  // Unscaled all the way up (most colliders, and every walking character's): the transform's own
  // world rotation is the placement's, with nothing to take out of the matrix.
  Placement p;
  p.rotation = t.rotation();
  p.position = t.transformPoint(c.center());
  return p;
}

void WorldImpl::makeStandalone(Collider& c) {
  ColliderState& s = c.state();
  RigidBody* owner = s.body;
  Placement p;
  if (owner) {
    const Transform& bt = owner->transform();
    p = placeIn(c, frameInverse(bt.position(), bt.rotation()));
  } else {
    p = placeInWorld(c);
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

void WorldImpl::placeStandalone(Collider& c) {
  ColliderState& s = c.state();
  const Placement p = placeInWorld(c);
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
  }
  // What rested against it where it was or touches it where it is now: one query over both boxes
  // (a collider carried along moves a little each step, so the two mostly overlap).
  btVector3 lo2, hi2;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo2, hi2);
  fitProxy(o, lo2, hi2);
  lo.setMin(lo2);
  hi.setMax(hi2);
  wakeAround(lo, hi);
}

void WorldImpl::fitProxy(btCollisionObject& o, const btVector3& lo, const btVector3& hi) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  // Bullet pads every box by the contact threshold; a moved collider's box is padded further, so a
  // character walking a little each step changes the broadphase only once in several steps. The
  // box only has to hold the shape: pairs it adds are settled by the exact shapes.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  const btVector3 min = lo - threshold, max = hi + threshold;
  const btVector3& pmin = proxy->m_aabbMin;
  const btVector3& pmax = proxy->m_aabbMax;
  if (pmin.x() <= min.x() && pmin.y() <= min.y() && pmin.z() <= min.z() && pmax.x() >= max.x() && pmax.y() >= max.y() &&
      pmax.z() >= max.z()) {
    // The same box again: no tree change, but the proxy stays with the moving ones rather than
    // joining Bullet's set of fixed proxies, which it would rebalance each time one comes or goes.
    const btVector3 keepMin = pmin, keepMax = pmax;
    broadphase.setAabb(proxy, keepMin, keepMax, world.getDispatcher());
    return;
  }
  const btVector3 pad(kMovedBoxPad, kMovedBoxPad, kMovedBoxPad);
  broadphase.setAabb(proxy, min - pad, max + pad, world.getDispatcher());
}

void EngineBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                               btDispatcher* dispatcher) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const ObjectTag* t = o ? tagOf(o) : nullptr;
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (!t || !t->body || t->collider || !t->body->def().ragdollPart || p->stage == STAGECOUNT ||
      p->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
    btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
    return;
  }
  // Out of its box: the new one has room, so the next few steps change nothing in the tree.
  const btVector3 pad(kPartBoxPad, kPartBoxPad, kPartBoxPad);
  btDbvtBroadphase::setAabb(proxy, lo - pad, hi + pad, dispatcher);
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
  const btVector3 min = lo - btVector3(0.05f, 0.05f, 0.05f), max = hi + btVector3(0.05f, 0.05f, 0.05f);
  // With a few bodies that can move (the usual case: walking characters' colliders placed every
  // step among resting props), looking through their boxes is cheaper than Bullet's two trees.
  constexpr int kScanLimit = 48;
  const auto& moving = world.movingBodies();
  if (moving.size() > kScanLimit) {
    WakeCallback cb;
    broadphase.aabbTest(min, max, cb);
    return;
  }
  for (int i = 0; i < moving.size(); ++i) {
    btRigidBody* b = moving[i];
    const btBroadphaseProxy* p = b->getBroadphaseHandle();
    if (!p || b->isKinematicObject()) continue;
    if (TestAabbAgainstAabb2(min, max, p->m_aabbMin, p->m_aabbMax)) b->activate(true);
  }
}

}  // namespace physics

}  // namespace eng
