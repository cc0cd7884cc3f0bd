// Colliders in the world: registering them, finding the body each belongs to, attaching them to it
// or leaving them stand-alone, and moving them between bodies.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/VehicleMotor.h"

namespace eng {
namespace physics {

// The nearest body wins, starting with the object itself; a null object gives null.
RigidBody* WorldImpl::findOwner(const GameObject* o) const {
  if (bodyByObject.empty()) return nullptr;
  for (; o; o = o->parent()) {
    auto it = bodyByObject.find(o);
    if (it != bodyByObject.end()) return it->second;
  }
  return nullptr;
}

// Combines the hooks of the collider's own object with those of its body's object, so it is only
// right once attach has set state().body. The body's hooks are skipped when both share an object,
// since they are already counted.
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
  // Comes before listenersOf, which reads the owner. The collision object made inside attach
  // therefore carries the earlier mask, and its user index is written again below.
  attach(c, findOwner(&c.gameObject()));
  s.listen = listenersOf(c);
  if (s.listen) anyListener = true;
  if (s.object) s.object->setUserIndex2(static_cast<int>(s.listen));
}

// detach runs while the shape still exists, because it reads the shape's box and may have to
// rebuild a body that points at it. Only then is the shape freed.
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
  // detach clears s.body, so the owner is remembered first; it has not changed and need not be
  // searched for.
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
    // A body takes its friction and bounciness from its first built solid, as in rebuildBody, so
    // changes to the others have no effect on it.
    if (!bs.children.empty() && bs.children[0] == &c) {
      bs.body->setFriction(c.friction());
      bs.body->setRestitution(c.bounciness());
    }
  }
}

// Frees the old shape before making the new one, so no body in use may still point at it. Returns
// false when the collider yields no shape; the scale is recorded either way.
bool WorldImpl::buildShape(Collider& c, Vec3 scale) {
  ColliderState& s = c.state();
  ++shapesBuilt;
  s.shape.reset();
  s.shape = c.makeShape(scale, s.body != nullptr);
  s.builtScale = scale;
  return s.shape != nullptr;
}

// A solid with a body only joins its list and waits for the rebuild. A trigger with a body gets
// its own collision object that follows the body, and anything without a body becomes a static
// object. s.body is set first because makeStandalone and buildShape depend on it.
void WorldImpl::attach(Collider& c, RigidBody* owner) {
  ColliderState& s = c.state();
  s.body = owner;
  // Counts colliders that sit on an object other than their body's; detach must use the same test
  // to keep the count balanced.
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
    // Uses the serial that makeStandalone has just stored, so it has to come after that call.
    staticSync.push_back(SyncSlot{&c.transform(), s.syncedSerial, false, 0});
    staticSync.back().watch = watchSlot(c.transform(), static_cast<uint32_t>(s.standaloneIndex));
  }
}

// Reverses attach but leaves the shape and the world registration to the caller.
void WorldImpl::detach(Collider& c) {
  ColliderState& s = c.state();
  if (s.object) {
    btVector3 lo, hi;
    // The box is read before the object goes, to wake the bodies around a static collider
    // afterwards. Triggers of a body held nothing up, so they wake nobody.
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
    world.removeCollisionObject(s.object.get());
    s.object.reset();
    if (!s.body) wakeAround(lo, hi);  // what rested on it falls
  }
  if (s.standaloneIndex >= 0) {
    // The last static fills the gap, as in removeBody: sync slot, index and watch number all move
    // with it.
    const auto index = static_cast<uint32_t>(s.standaloneIndex), lastIndex = static_cast<uint32_t>(statics.size() - 1);
    unwatchSlot(staticSync[index].watch, index);
    Collider* last = statics.back();
    statics[s.standaloneIndex] = last;
    staticSync[s.standaloneIndex] = staticSync.back();
    last->state().standaloneIndex = s.standaloneIndex;
    if (index != lastIndex) renumberSlot(staticSync[index].watch, lastIndex, index);
    statics.pop_back();
    staticSync.pop_back();
    s.standaloneIndex = -1;
  }
  if (RigidBody* owner = s.body) {
    if (&owner->gameObject() != &c.gameObject()) --belowBodyObject;
    BodyState& bs = owner->state();
    // Goes by the stored index and not by isTrigger(), so it finds the right list even if that
    // setting has changed since attach.
    if (s.triggerIndex >= 0) {
      Collider* last = bs.triggers.back();
      bs.triggers[s.triggerIndex] = last;
      last->state().triggerIndex = s.triggerIndex;
      bs.triggers.pop_back();
      s.triggerIndex = -1;
    } else {
      bs.solids.erase(std::remove(bs.solids.begin(), bs.solids.end(), &c), bs.solids.end());
      // A solid still waiting for its first build is not part of the body's shape, and losing it
      // needs no rebuild.
      const bool used = std::find(bs.children.begin(), bs.children.end(), &c) != bs.children.end();
      if (used) bs.children.erase(std::remove(bs.children.begin(), bs.children.end(), &c), bs.children.end());
      // The body may point at this collider's shape: rebuild it now, before the shape can go. A
      // body whose object is being destroyed (its colliders go first, then the body itself) is
      // only taken out of the Bullet world: rebuilt, it would go back in just to be taken out.
      if (used && !bs.dying) {
        if (goingAway(owner->gameObject())) {
          if (bs.inWorld) world.removeRigidBody(bs.body.get());
          bs.inWorld = false;
          markDirty(*owner);  // should it stay after all, it is rebuilt before the next step
        } else {
          rebuildBody(*owner);
        }
      }
    }
  }
  s.body = nullptr;
}

// A request on any ancestor counts, since destroying an object takes its children along.
bool WorldImpl::goingAway(const GameObject& o) {
  for (const GameObject* g = &o; g; g = g->parent())
    if (g->destroyRequested()) return true;
  return false;
}

void WorldImpl::moveCollider(Collider& c, RigidBody* owner) {
  // Without an owner the work is done even if there was none before, so a static collider is
  // attached anew.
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

}  // namespace physics

}  // namespace eng
