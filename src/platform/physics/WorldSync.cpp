// Sync: before a step, what code moved or changed goes into Bullet; after it, what Bullet moved goes
// back to the objects.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/VehicleMotor.h"

namespace eng {
namespace physics {

void WorldImpl::prepare() {
  if (engine.structureSerial() != structureSerial) {
    structureSerial = engine.structureSerial();
    revalidate();
  }
  for (size_t i = 0; i < dirty.size(); ++i)
    if (RigidBody* rb = dirty[i]; rb && rb->state().dirty) rebuildBody(*rb);
  dirty.clear();
  if (jointsTouched != jointsLookedAt || bodiesChanged != jointsLookedAtBodies) {
    jointsLookedAt = jointsTouched;
    jointsLookedAtBodies = bodiesChanged;
    for (Joint* j : joints) {
      if (!j->constraint && j->waitingSince != bodiesChanged) buildJoint(*this, *j);
      if (j->constraint) {
        // Between two kinematic (or static) bodies a joint has nothing to solve.
        const bool live = !j->bodyA->isKinematic() || (j->bodyB && !j->bodyB->isKinematic());
        if (j->constraint->isEnabled() != live) j->constraint->setEnabled(live);
      }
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
      if (s.object)
        s.object->setUserIndex2(static_cast<int>(s.listen));
      else if (b && s.listen != was)
        refreshBodyListeners(*b);
    }
    anyListener = anyListener || s.listen != 0;
  }
}

void WorldImpl::refreshBodyListeners(RigidBody& rb) {
  uint32_t m = 0;
  for (Collider* c : rb.state().children) m |= c->state().listen;
  rb.state().body->setUserIndex2(static_cast<int>(m));
}

uint32_t WorldImpl::watchSlot(Transform& t, uint32_t slot) {
  uint32_t entry = 0;
  if (t.watcher() == this) {
    entry = t.watchCookie();
  } else {
    if (freeWatches.empty()) {
      entry = static_cast<uint32_t>(watches.size());
      watches.emplace_back();
    } else {
      entry = freeWatches.back();
      freeWatches.pop_back();
    }
    watches[entry].transform = &t;
    t.watch(this, entry);
  }
  watches[entry].slots.push_back(slot);
  movedWatches.push_back(entry);  // a slot may join with a serial its transform has moved past
  return entry;
}

void WorldImpl::unwatchSlot(uint32_t entry, uint32_t slot) {
  WatchEntry& w = watches[entry];
  w.slots.erase(std::remove(w.slots.begin(), w.slots.end(), slot), w.slots.end());
  if (!w.slots.empty()) return;
  w.transform->watch(nullptr, 0);
  w.transform = nullptr;
  freeWatches.push_back(entry);
}

void WorldImpl::renumberSlot(uint32_t entry, uint32_t from, uint32_t to) {
  for (uint32_t& s : watches[entry].slots)
    if (s == from) s = to;
}

void WorldImpl::queueMove(int bodyIndex) {
  SyncSlot& slot = bodySync[static_cast<size_t>(bodyIndex)];
  slot.pendingMove = true;
  movedWatches.push_back(slot.watch);
}

void WorldImpl::syncIn() {
  // Only the slots whose transforms reported a change since the last sync are looked at; each is
  // watched again before it is read, so a change made while syncing is seen by the next sync.
  // A slot visited twice (or renumbered meanwhile) only compares serials again.
  syncingWatches.swap(movedWatches);
  movedWatches.clear();
  syncBodies.clear();
  syncStatics.clear();
  for (uint32_t e : syncingWatches) {
    WatchEntry& w = watches[e];
    if (!w.transform) continue;
    // A body kept out of the world (a held bone) is placed from its object when it joins, so its
    // moves are not followed meanwhile: joining watches it again.
    bool follow = false;
    for (uint32_t slot : w.slots) {
      if (slot & kBodySlot) {
        const uint32_t i = slot & ~kBodySlot;
        syncBodies.push_back(i);
        follow = follow || i >= bodies.size() || bodies[i]->state().inWorld;
      } else {
        syncStatics.push_back(slot);
        follow = true;
      }
    }
    if (follow) w.transform->rearm();
  }
  syncingWatches.clear();
  for (uint32_t i : syncBodies) {
    if (i >= bodySync.size()) continue;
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
  for (uint32_t i : syncStatics) {
    if (i >= staticSync.size()) continue;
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
    if (!s.inWorld) continue;  // a held bone kept out: nothing touches it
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

// Bullet lets a body sleep after 2 s below its thresholds (0.8 m/s, 1 rad/s), which kept every
// piece of a smash awake long after it had come to rest. A body that has moved faster than that
// since it was built sleeps after kTimeToSleep at rest instead: a piece in flight is under 0.8 m/s
// for at most 0.16 s at the top of its arc, so none stops in the air. One that has not moved yet (a
// plank left standing by a smash, slowly starting to tip) keeps the 2 s, so it still falls over,
// unless it has stood nearly still (kStillSpeed, kStillSpin) for kStillTimeToSleep in a row: a
// piece of a smash that only settled where it stood. A plank that tips gains more than that spin
// within a few tenths of a second.
void WorldImpl::hastenSleep() {
  for (RigidBody* rb : moved) {
    BodyState& s = rb->state();
    btRigidBody& b = *s.body;
    if (!s.hasFlown) {
      const float speed2 = b.getLinearVelocity().length2();
      if (speed2 > kFlyingSpeed * kFlyingSpeed) s.hasFlown = true;
      if (!s.hasMoved) {
        const float limit = b.getLinearSleepingThreshold();
        if (speed2 <= limit * limit) {
          if (speed2 < kStillSpeed * kStillSpeed && b.getAngularVelocity().length2() < kStillSpin * kStillSpin)
            s.stillTime += dt;
          else
            s.stillTime = 0;
          if (s.stillTime < kStillTimeToSleep) continue;
        } else {
          s.hasMoved = true;
        }
      }
    }
    // Bullet adds up the time spent below the thresholds and starts again at 0 when a body is
    // above them; past gDeactivationTime the body may sleep at the end of the next step.
    if (b.getActivationState() == ACTIVE_TAG && b.getDeactivationTime() >= kTimeToSleep &&
        b.getDeactivationTime() <= gDeactivationTime)
      b.setDeactivationTime(gDeactivationTime + kTimeToSleep);
  }
}

void WorldImpl::writeBack() {
  if (moved.empty()) return;
  // Debris shares parents (the broken object): their inverse is worked out once for the run.
  const GameObject* cachedParent = nullptr;
  uint32_t cachedSerial = 0;
  glm::mat3 parentInverse(1);  // the parent's matrix is affine: its rotation and scale undone, then its move
  Vec3 parentPosition(0);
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
        const Mat4& m = pt.localToWorld();
        parentInverse = glm::inverse(glm::mat3(m));
        parentPosition = Vec3(m[3]);
        parentRotationInverse = glm::inverse(pt.rotation());
      }
      t.setLocalPositionAndRotation(parentInverse * (p - parentPosition), parentRotationInverse * q);
    } else {
      t.setPositionAndRotation(p, q);  // a root's local pose is its world pose: one change, not two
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

}  // namespace eng
