// Filters: which pairs may touch (layers, per-pair ignores, and the kinds of objects on each side).
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/VehicleMotor.h"

namespace eng {
namespace physics {

namespace {

// Triggers that follow a body have a collider in their tag and so do not count as dynamic.
bool isDynamicBody(const ObjectTag& t) { return t.body && !t.collider && !t.body->isKinematic(); }

}  // namespace

// Bullet asks this for each pair whose boxes overlap; a refusal means the pair is never formed.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return world->shouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Decides from the tags alone, with the cheap tests first and the lookup of single pairs last.
// Objects without a tag may touch anything. The answer holds while the pair exists, so a change to
// tags or ignores needs refreshProxy or reAdd.
bool WorldImpl::shouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  const ObjectTag* ta = tagOf(a);
  const ObjectTag* tb = tagOf(b);
  if (!ta || !tb) return true;
  if (ta->body && ta->body == tb->body) return false;  // parts of one body
  // One direction is enough, because ignoreLayerCollision writes both.
  if ((layerIgnore[ta->layer] >> tb->layer) & 1u) return false;
  if (ta->trigger || tb->trigger) {
    if (!ta->body && !tb->body) return false;  // a trigger needs a body on one side
  } else {
    if (!isDynamicBody(*ta) && !isDynamicBody(*tb)) return false;  // a collision needs a dynamic body
    // A body without built solids has an empty compound, so there is nothing to touch.
    if (ta->body && !ta->collider && ta->body->state().children.empty()) return false;
    if (tb->body && !tb->collider && tb->body->state().children.empty()) return false;
  }
  if (ta->ignores && tb->ignores && pairIgnored(*ta, *tb)) return false;
  return true;
}

// Compares each collider of one side with each of the other, and one ignored couple is enough to
// refuse the whole pair. Two bodies of 3 and 2 solids need up to 6 lookups.
bool WorldImpl::pairIgnored(const ObjectTag& a, const ObjectTag& b) const {
  auto each = [](const ObjectTag& t, auto&& fn) {
    if (t.collider) {
      fn(t.collider);
    } else if (t.body) {
      for (Collider* c : t.body->state().children) fn(c);
    }
  };
  bool ignored = false;
  each(a, [&](const Collider* ca) {
    each(b, [&](const Collider* cb) {
      ignored = ignored || ignoredPairs.count(pairKey(ca->id().serial, cb->id().serial));
    });
  });
  return ignored;
}

}  // namespace physics

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) {
    log("physics: layers run from 0 to 31; ignoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
        ") does nothing");
    return;
  }
  // Each layer has a row of 32 bits: ignoring 3 and 5 sets bit 5 (32) in row 3 and bit 3 (8) in
  // row 5.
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
  // Clamped because the layer is used as an index into layerIgnore and as a shift count.
  for (Collider* c : impl_->colliders) c->state().tag.layer = std::clamp(c->gameObject().layer(), 0, kLayers - 1);
  auto& objs = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < objs.size(); ++i) impl_->refreshProxy(objs[i]);
}

bool PhysicsWorld::layerCollisionIgnored(int a, int b) const {
  // Layers out of range are reported as not ignored, in line with ignoreLayerCollision refusing to
  // set them.
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
  return (impl_->layerIgnore[a] >> b) & 1u;
}

void PhysicsWorld::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
  physics::WorldImpl& w = *impl_;
  const uint64_t key = physics::pairKey(a.id().serial, b.id().serial);
  const bool had = w.ignoredPairs.count(key) > 0;
  // Repeating a call must change nothing, or the counts below would drift away from the set of
  // pairs.
  if (had == ignore) return;
  for (const Collider* c : {&a, &b}) {
    // Counts the ignored pairs each collider is in. The entry goes when it reaches zero, so its
    // mere presence means the collider has at least one.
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
      // Worked out over all solids, because another one may still have an ignored partner after
      // this one has lost its last.
      s.body->state().tag.ignores = false;
      for (Collider* k : s.body->state().solids)
        s.body->state().tag.ignores = s.body->state().tag.ignores || w.ignoreCount.count(k->id().serial) > 0;
    }
    // While a is refreshed, b's flag may still be old, and shouldPair needs both flags; the
    // refresh on b's turn settles the pair.
    w.refreshProxy(w.objectOf(*c));
  }
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
  return impl_->ignoredPairs.count(physics::pairKey(a.id().serial, b.id().serial)) > 0;
}

// Covers the body and colliders on this object only, not those of its children. The tags are
// written before the refresh, since the filter reads the layer from them.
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
      // A solid that belongs to a body has no object of its own; refreshProxy ignores the null.
      w.refreshProxy(c->state().object.get());
    }
}

}  // namespace eng
