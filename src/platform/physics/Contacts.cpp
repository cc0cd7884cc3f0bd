// The world's contact events (gathered after the step, then delivered from the list) and its
// queries.
#include <algorithm>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng {
namespace physics {

namespace {

// A collision counts from this close (resting contacts hover around zero); a trigger on overlap.
constexpr float kContactSlop = 0.01f;

// Velocity of the point p on the object: the centre of mass's velocity plus spin cross offset. A
// spin of (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2). Objects without a body count as still.
Vec3 velocityAt(const btCollisionObject* o, const btVector3& p) {
  const ObjectTag* t = tagOf(o);
  if (!t || !t->body) return Vec3(0);
  const BodyState& s = t->body->state();
  if (!s.body) return Vec3(0);
  // The velocities from before the step: after it, the solver has already stopped the impact.
  return toVec(s.preVelocity + s.preAngularVelocity.cross(p - s.body->getCenterOfMassPosition()));
}

// The cast holds because the ids passed in come from colliders. Callers must expect null for one
// that is gone.
Collider* resolveCollider(HandleId id) { return static_cast<Collider*>(resolveComponent(id)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Looking up what a Bullet object stands for.

bool WorldImpl::queryAccepts(const btCollisionObject* o, const QueryFilter& f) const {
  // An object without a tag is not one of the world's colliders or bodies, so queries pass over
  // it.
  const ObjectTag* t = tagOf(o);
  if (!t) return false;
  // Layer n is bit n of the mask: a mask of 5 lets through layers 0 and 2.
  if (!((f.layerMask >> t->layer) & 1u)) return false;
  if (t->trigger && !f.hitTriggers) return false;
  if (f.ignoreBody && t->body == f.ignoreBody) return false;
  // A body without colliders has nothing a query could report.
  if (t->body && !t->collider && t->body->state().children.empty()) return false;
  // Last, because it calls the caller's own code. With child index -1, a body made of several
  // colliders is judged as a whole by its first one.
  if (f.accept) {
    const Collider* c = colliderOf(o, -1);
    if (!c || !f.accept(c->gameObject())) return false;
  }
  return true;
}

// An object with its own collider names it directly. For a body, the child index picks the
// collider if the shape is a compound; otherwise, or with an index out of range, the first child
// stands for the body.
Collider* WorldImpl::colliderOf(const btCollisionObject* o, int childIndex) const {
  const ObjectTag* t = tagOf(o);
  if (!t) return nullptr;
  if (t->collider) return t->collider;
  if (!t->body) return nullptr;
  const BodyState& s = t->body->state();
  if (s.children.empty()) return nullptr;
  if (s.usesCompound && childIndex >= 0 && childIndex < static_cast<int>(s.children.size()))
    return s.children[childIndex];
  return s.children[0];
}

// A collider either has a Bullet object of its own or shares its body's, which counts while that
// body is in the world. Null means there is nothing in the simulation for it.
btCollisionObject* WorldImpl::objectOf(const Collider& c) const {
  const ColliderState& s = c.state();
  if (s.object) return s.object.get();
  if (s.body && s.body->state().inWorld) return s.body->state().body.get();
  return nullptr;
}

// Accepts null, so handles can be resolved and tested in one go. A true result also guarantees
// that objectOf gives an object.
bool WorldImpl::isRegistered(const Collider* c) const {
  return c && c->state().world == this && c->isActiveAndEnabled() && objectOf(*c) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Contacts.

void WorldImpl::collectContacts() {
  // Emptied before the early return below, or dispatch would deliver the previous step's events
  // again.
  triggerEnters.clear();
  triggerExits.clear();
  collisionEnters.clear();
  collisionStays.clear();
  // With nobody listening, pairs still in the table must be worked through so that they can part.
  if (!anyListener && tracked.empty()) return;

  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // The second user index serves as a mask of wanted hooks. Joining both sides' masks lets pairs
    // nobody listens to drop out before the costlier lookups.
    const int heard = o0->getUserIndex2() | o1->getUserIndex2();
    if (heard == 0) continue;
    if (!o0->isActive() && !o1->isActive()) continue;  // asleep: carried over below
    const ObjectTag* t0 = tagOf(o0);
    const ObjectTag* t1 = tagOf(o1);
    if (!t0 || !t1) continue;
    const bool trigger = t0->trigger || t1->trigger;
    const uint32_t hooks = trigger ? kTriggerHooks : kCollisionHooks;
    if (!(static_cast<uint32_t>(heard) & hooks)) continue;

    // Picks the deepest point, the one with the smallest distance: of 0.005 and -0.02, the second.
    int best = 0;
    for (int j = 1; j < points; ++j)
      if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance()) best = j;
    const btManifoldPoint& pt = m->getContactPoint(best);
    // If even the deepest point is too far off, the others are too. At a gap of 0.008 a collision
    // counts and a trigger does not.
    if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;

    // The contact's indices tell which child of a compound was touched; colliderOf ignores them
    // for other shapes.
    Collider* c0 = colliderOf(o0, pt.m_index0);
    Collider* c1 = colliderOf(o1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    // The masks above belong to whole Bullet objects, which may hold several colliders; this asks
    // the two that actually touch.
    if (!((c0->state().listen | c1->state().listen) & hooks)) continue;

    const uint64_t key = pairKey(c0->id().serial, c1->id().serial);
    auto it = tracked.find(key);
    const bool fresh = it == tracked.end();
    if (fresh) {
      // Nodes of parted pairs are reused, so steady coming and going does not allocate each time.
      if (spareNodes.empty()) {
        it = tracked.emplace(key, TrackedPair{}).first;
      } else {
        auto node = std::move(spareNodes.back());
        spareNodes.pop_back();
        // A map key can be changed while its node is outside the map. The value is reset too, so
        // nothing of the former pair remains.
        node.key() = key;
        node.mapped() = TrackedPair{};
        it = tracked.insert(std::move(node)).position;
      }
    }
    TrackedPair& tp = it->second;
    // The first manifold seen for a pair makes its event for this step. A fresh entry is exempt
    // because its stamp says nothing yet.
    if (!fresh && tp.stamp == steps) continue;  // another manifold of the same pair
    // The collider with the lower serial becomes side a, whichever order Bullet gives: serials 7
    // and 3 put 3 on side a. Normal and velocities below are swapped to match.
    const bool swap = c0->id().serial > c1->id().serial;
    ContactEvent ev;
    ev.a = (swap ? c1 : c0)->id();
    ev.b = (swap ? c0 : c1)->id();
    // Halfway between the two surfaces' contact points.
    const btVector3 p = 0.5f * (pt.getPositionWorldOnA() + pt.getPositionWorldOnB());
    if (trigger) {
      // Trigger events carry the origin of the trigger's object, not a contact point; if both
      // sides are triggers, the first one's is used.
      const btCollisionObject* trig = t0->trigger ? o0 : o1;
      ev.point = toVec(trig->getWorldTransform().getOrigin());
    } else {
      ev.point = toVec(p);
    }
    const Vec3 n0 = toVec(pt.m_normalWorldOnB);  // from o1 towards o0
    ev.normalOnA = swap ? -n0 : n0;
    const Vec3 v0 = velocityAt(o0, p), v1 = velocityAt(o1, p);
    ev.velocityA = swap ? v1 : v0;
    ev.velocityB = swap ? v0 : v1;
    // Marks the pair as seen this step; the pass below treats pairs without this mark as parted.
    tp.stamp = steps;
    if (fresh) {
      tp.a = ev.a;
      tp.b = ev.b;
      // Remembered because the exit is decided later, when no manifold is left to tell what kind
      // of pair it was.
      tp.trigger = trigger;
      (trigger ? triggerEnters : collisionEnters).push_back(ev);
    } else if (!trigger) {
      // A trigger pair that goes on overlapping yields no event.
      collisionStays.push_back(ev);
    }
  }

  // Pairs not seen this step have parted, unless both sides sleep.
  for (auto it = tracked.begin(); it != tracked.end();) {
    TrackedPair& tp = it->second;
    if (tp.stamp == steps) {
      ++it;
      continue;
    }
    Collider* a = resolveCollider(tp.a);
    Collider* b = resolveCollider(tp.b);
    // Sleeping pairs were skipped above, so their missing stamp does not mean they parted.
    // Stamping them here prevents a false exit, and a second enter on waking. The registration
    // tests come first because objectOf may be null otherwise.
    if (isRegistered(a) && isRegistered(b) && !objectOf(*a)->isActive() && !objectOf(*b)->isActive()) {
      tp.stamp = steps;
      ++it;
      continue;
    }
    // Collisions end without an event. A trigger exit needs both colliders to exist still, though
    // either may have been switched off, which is itself a way to part.
    if (tp.trigger && a && b) {
      ContactEvent ev;
      ev.a = tp.a;
      ev.b = tp.b;
      ev.point = (a->isTrigger() ? a : b)->worldCenter();
      triggerExits.push_back(ev);
    }
    // The next position is taken first, because extracting the node takes it out of the table.
    auto next = std::next(it);
    spareNodes.push_back(tracked.extract(it));
    it = next;
  }
}

// Runs through the finished lists, so handlers can change the world without disturbing the walk
// over manifolds and tracked pairs. Within a step, enters of triggers come before their exits, and
// collision enters before stays.
void WorldImpl::dispatch() {
  for (const ContactEvent& ev : triggerEnters) deliver(ev, kHookTriggerEnter, false);
  for (const ContactEvent& ev : triggerExits) deliver(ev, kHookTriggerExit, true);
  for (const ContactEvent& ev : collisionEnters) deliver(ev, kHookCollisionEnter, false);
  for (const ContactEvent& ev : collisionStays) deliver(ev, kHookCollisionStay, false);
}

namespace {

void callHooks(GameObject& o, const Collision& c, uint32_t hook) {
  // Handlers may add components: walk by index over the list as it grows.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* k = o.components()[i].get();
    // Asked right before each call, since the handler before may have disabled this component.
    if (!(k->hookMask() & hook) || !k->isActiveAndEnabled()) continue;
    switch (hook) {
      case kHookCollisionEnter:
        k->onCollisionEnter(c);
        break;
      case kHookCollisionStay:
        k->onCollisionStay(c);
        break;
      case kHookTriggerEnter:
        k->onTriggerEnter(c);
        break;
      case kHookTriggerExit:
        k->onTriggerExit(c);
        break;
      default:
        break;
    }
  }
}

}  // namespace

// Tells both colliders of a pair in turn, side a first, each from its own point of view. For an
// enter or stay, both must still be registered when their turn comes. For an exit, the one being
// told is enough, so a collider hears that its partner was switched off.
void WorldImpl::deliver(const ContactEvent& ev, uint32_t hook, bool exit) {
  // Resolved afresh for each side: an earlier handler may have switched a collider off.
  for (int side = 0; side < 2; ++side) {
    Collider* self = resolveCollider(side == 0 ? ev.a : ev.b);
    Collider* other = resolveCollider(side == 0 ? ev.b : ev.a);
    // Neither side can be told about a collider that no longer exists, so this ends the whole
    // delivery.
    if (!self || !other) return;
    if (!isRegistered(self)) continue;
    if (!exit && !isRegistered(other)) return;
    Collision c;
    c.other = ObjectRef(other->gameObject());
    c.otherCollider = other->id();
    c.thisCollider = self->id();
    c.point = ev.point;
    // Points from the other collider towards the one being told.
    c.normal = side == 0 ? ev.normalOnA : -ev.normalOnA;
    // The other's velocity as seen from this side: moving at (5, 0, 0) into something still gives
    // (-5, 0, 0).
    c.relativeVelocity = side == 0 ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
    const RigidBody* body = self->attachedBody();
    // A body on a different object, such as a parent, hears of its child colliders' contacts too.
    // On the same object the reference stays empty, or the hooks would run twice.
    const ObjectRef bodyObject =
        body && &body->gameObject() != &self->gameObject() ? ObjectRef(body->gameObject()) : ObjectRef();
    callHooks(self->gameObject(), c, hook);
    // Resolved again after the first round of hooks, as a handler may have destroyed the body's
    // object.
    if (GameObject* bo = bodyObject.get()) callHooks(*bo, c, hook);
  }
}

}  // namespace physics

// ---------------------------------------------------------------------------------------------
// Queries.

namespace {

// Keeps the nearest hit the filter accepts. World and filter are held by reference, so both must
// outlive the cast.
struct RayCallback : btCollisionWorld::RayResultCallback {
  const physics::WorldImpl& w;
  const QueryFilter& f;
  btVector3 from, to;
  btVector3 normal{0, 0, 0};
  int child = -1;
  RayCallback(const physics::WorldImpl& world, const QueryFilter& filter, btVector3 a, btVector3 b)
      : w(world), f(filter), from(a), to(b) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w.queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), f);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    // The returned fraction shortens the ray for the rest of the test, so later hits count just
    // when they are as near or nearer.
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal =
        normalInWorld ? r.m_hitNormalLocal : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // For a compound shape Bullet passes the child's index in this field, which colliderOf turns
    // back into a collider; -1 means no part was named.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const physics::WorldImpl& w;
  const QueryFilter& f;
  const btCollisionObject* probe;
  std::vector<Collider*>& out;
  // Length of the list before this query; what lies before it belongs to the caller.
  size_t first;
  OverlapCallback(const physics::WorldImpl& world, const QueryFilter& filter, const btCollisionObject* p,
                  std::vector<Collider*>& list)
      : w(world), f(filter), probe(p), out(list), first(list.size()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w.queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), f);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // A positive distance means the shapes are near each other but still apart.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe as either side of the pair, so the other one has to be picked out.
    const bool aIsProbe = a->getCollisionObject() == probe;
    Collider* c =
        w.colliderOf(aIsProbe ? b->getCollisionObject() : a->getCollisionObject(), aIsProbe ? indexB : indexA);
    // A collider can give several contact points but is added once. The search starts at first:
    // with 3 entries already in the list, it looks from index 3, so an earlier query's colliders
    // may appear again.
    if (c && std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), c) == out.end()) out.push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit, const QueryFilter& filter) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused as well as zero and negative values.
  if (!(len > 1e-8f) || !(maxDistance > 0)) return false;
  physics::WorldImpl& w = *impl_;
  w.readyForQuery(filter);
  const btVector3 from = physics::toBt(origin);
  // The direction is brought to length 1 first, so the hit fraction times maxDistance is a
  // distance: 0.25 of 20 is 5.
  const btVector3 to = physics::toBt(origin + direction / len * maxDistance);
  RayCallback cb(w, filter, from, to);
  w.world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    Collider* c = w.colliderOf(cb.m_collisionObject, cb.child);
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = origin + direction / len * hit->distance;
    const float nl = cb.normal.length();
    // A normal of zero length cannot be normalised and is reported as zero.
    hit->normal = nl > 0 ? physics::toVec(cb.normal / nl) : Vec3(0);
    hit->collider = Ref<Collider>(c);
    hit->body = Ref<RigidBody>(c ? c->attachedBody() : nullptr);
    hit->object = c ? ObjectRef(c->gameObject()) : ObjectRef();
  }
  return true;
}

namespace {

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  const physics::WorldImpl& w;
  const QueryFilter& f;
  // Kept here because Bullet's convex callback, unlike its ray callback, has no field for the
  // object hit.
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
  int child = -1;
  SweepCallback(const physics::WorldImpl& world, const QueryFilter& filter) : w(world), f(filter) {}
  // Applied to whole objects before their shapes are tested, so refused ones cost no sweep.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w.queryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), f);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    normal = normalInWorld ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return r.m_hitFraction;
  }
};

}  // namespace

// Sweeps a sphere along the normalised direction and reports the nearest object the filter
// accepts. A radius that is zero, negative or NaN finds nothing.
bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit* hit,
                              const QueryFilter& filter) {
  const float len = glm::length(direction);
  if (!(len > 1e-8f) || !(maxDistance > 0) || !(radius > 0)) return false;
  physics::WorldImpl& w = *impl_;
  w.readyForQuery(filter);
  const Vec3 dir = direction / len;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), physics::toBt(origin));
  const btTransform to(btQuaternion::getIdentity(), physics::toBt(origin + dir * maxDistance));
  SweepCallback cb(w, filter);
  w.world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit() || !cb.object) return false;
  if (hit) {
    Collider* c = w.colliderOf(cb.object, cb.child);
    hit->distance = cb.m_closestHitFraction * maxDistance;
    // Where the sphere's centre is when it hits, one radius away from the surface it touches.
    hit->point = origin + dir * hit->distance;
    const float nl = cb.normal.length();
    hit->normal = nl > 0 ? physics::toVec(cb.normal / nl) : Vec3(0);
    hit->collider = Ref<Collider>(c);
    hit->body = Ref<RigidBody>(c ? c->attachedBody() : nullptr);
    hit->object = c ? ObjectRef(c->gameObject()) : ObjectRef();
  }
  return true;
}

namespace {

// The colliders the filter lets through among the broadphase entries it is shown, with their
// shapes and poses; every entry shown is also kept, accepted or not, for the next look.
struct NearCollector : btDbvt::ICollide {
  const physics::WorldImpl& w;
  const QueryFilter& f;
  std::vector<CastMemo::Near>& out;
  std::vector<const void*>& seen;
  NearCollector(const physics::WorldImpl& world, const QueryFilter& filter, std::vector<CastMemo::Near>& list,
                std::vector<const void*>& entries)
      : w(world), f(filter), out(list), seen(entries) {}
  void Process(const btDbvtNode* leaf) override { take(static_cast<const btBroadphaseProxy*>(leaf->data)); }
  void take(const btBroadphaseProxy* proxy) {
    // Noted before the filter is asked: an entry refused now may be accepted at the next look,
    // when the fixed tree may not be searched again.
    seen.push_back(proxy);
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!w.queryAccepts(o, f)) return;
    CastMemo::Near n{o, o->getCollisionShape(), {}};
    const btTransform& t = o->getWorldTransform();
    // The pose is twelve numbers: the rotation row by row in 0 to 8, then the origin in 9 to 11.
    // Row 1, column 2 lands at index 5.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) n.pose[r * 3 + c] = t.getBasis()[r][c];
    for (int c = 0; c < 3; ++c) n.pose[9 + c] = t.getOrigin()[c];
    out.push_back(n);
  }
};

// Compares entry by entry, so both lists must be in the same order; the caller sorts them by
// object address first.
bool sameNear(const std::vector<CastMemo::Near>& a, const std::vector<CastMemo::Near>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].object != b[i].object || a[i].shape != b[i].shape ||
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bit for bit, as a memo
        std::memcmp(a[i].pose, b[i].pose, sizeof a[i].pose) != 0)
      return false;
  return true;
}

}  // namespace

// Repeats of the same cast are answered from the memo while nothing near the path has changed. The
// first call casts, the second gathers the surroundings and casts again, and from the third on the
// stored answer is returned if the surroundings match. The filter itself is not compared; a change
// in it shows through the colliders it accepts.
bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit* hit,
                              const QueryFilter& filter, CastMemo& memo) {
  const bool same = memo.world_ == this && memo.origin_ == origin && memo.direction_ == direction &&
                    memo.radius_ == radius && memo.maxDistance_ == maxDistance;
  // Stored before any return, so that the next call is compared with this one.
  memo.world_ = this;
  memo.origin_ = origin;
  memo.direction_ = direction;
  memo.radius_ = radius;
  memo.maxDistance_ = maxDistance;
  if (!same) {
    // A moving cast is cast as it is; the neighbourhood is looked at only once it repeats.
    memo.valid_ = false;
    return sphereCast(origin, radius, direction, maxDistance, hit, filter);
  }
  const float len = glm::length(direction);
  if (!(len > 1e-8f) || !(maxDistance > 0) || !(radius > 0)) return false;
  physics::WorldImpl& w = *impl_;
  w.readyForQuery(filter);
  // What stands where the sphere sweeps: the box of its path (Bullet's own boxes carry margins).
  const Vec3 end = origin + direction / len * maxDistance;
  // A cast from (0, 0, 0) to (10, 0, 0) with radius 1 gives the box from (-1, -1, -1) to (11, 1,
  // 1).
  const btDbvtVolume path = btDbvtVolume::FromMM(physics::toBt(glm::min(origin, end) - Vec3(radius)),
                                                 physics::toBt(glm::max(origin, end) + Vec3(radius)));
  physics::EngineBroadphase& bp = w.broadphase;
  memo.scratch_.clear();
  memo.aroundNext_.clear();
  NearCollector near(w, filter, memo.scratch_, memo.aroundNext_);
  // Bullet keeps entries whose boxes changed lately in its dynamic tree, and moves one to its fixed
  // tree only at the second pass over pairs (one a step) after its last change. So when the last
  // look was at most one pass ago and no entry has been destroyed since (the kept ones are still
  // entries), whatever is in the fixed tree near the path was there, with the same box, at the last
  // look: it is among the entries kept then. Only the dynamic tree needs a query.
  const bool recent = memo.valid_ && memo.proxiesDestroyed_ == bp.destroyed &&
                      static_cast<unsigned>(bp.m_pid - memo.broadphasePasses_) <= 1u;
  if (recent) {
    // Entries no longer in the fixed tree are left to the query below; taking them here too would
    // list them twice.
    for (const void* e : memo.around_) {
      const auto* proxy = static_cast<const btDbvtProxy*>(e);
      if (proxy->stage == btDbvtBroadphase::STAGECOUNT) near.take(proxy);  // still fixed
    }
    bp.m_sets[btDbvtBroadphase::DYNAMIC_SET].collideTV(bp.m_sets[btDbvtBroadphase::DYNAMIC_SET].m_root, path, near);
  } else {
    // Without a recent look the kept entries may be outdated or destroyed, so both trees are
    // searched and the old pointers are not followed.
    for (btDbvt& tree : bp.m_sets) tree.collideTV(tree.m_root, path, near);
  }
  // This look's entries, accepted or not, become the ones kept for the next call.
  memo.around_.swap(memo.aroundNext_);
  memo.proxiesDestroyed_ = bp.destroyed;
  memo.broadphasePasses_ = bp.m_pid;
  // The order in which entries are found depends on the trees; sorting makes two looks at the same
  // objects comparable.
  std::sort(memo.scratch_.begin(), memo.scratch_.end(), [](const CastMemo::Near& a, const CastMemo::Near& b) {
    return std::less<const void*>()(a.object, b.object);
  });
  // The count of shapes built is compared as well, since a new shape could be placed at the
  // address of a freed one and look unchanged.
  if (!memo.valid_ || memo.shapes_ != w.shapesBuilt || !sameNear(memo.near_, memo.scratch_)) {
    // Written into the memo rather than to hit, so the full result is there for a later call even
    // if this caller passed null.
    memo.found_ = sphereCast(origin, radius, direction, maxDistance, &memo.hit_, filter);
    memo.near_.swap(memo.scratch_);
    memo.shapes_ = w.shapesBuilt;
    memo.valid_ = true;
  }
  // On a miss the caller's hit is left untouched.
  if (memo.found_ && hit) *hit = memo.hit_;
  return memo.found_;
}

// Appends the colliders touching the sphere to out without clearing it, and returns how many were
// added.
int PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, const QueryFilter& filter) {
  if (!(radius > 0)) return 0;
  physics::WorldImpl& w = *impl_;
  w.readyForQuery(filter);
  btSphereShape sphere(radius);
  // A temporary object that is never added to the world; contactTest needs one to carry the shape
  // and its position.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::toBt(center)));
  const size_t before = out.size();
  OverlapCallback cb(w, filter, &probe, out);
  w.world.contactTest(&probe, cb);
  return static_cast<int>(out.size() - before);
}

}  // namespace eng
