// The physics world: a System that owns the Bullet world and runs one Bullet step per fixed step.
// Each step (after the components' fixedUpdate hooks): transforms moved by code are synced in, Bullet
// steps exactly dt, dynamic bodies write their poses back, then this step's contacts are gathered
// into a list and delivered from it: trigger enters, trigger exits, collision enters, collision stays.
// A callback may switch colliders, add or remove bodies, or destroy objects; the list is unaffected.
//
// Event rules: a collision needs at least one dynamic (non-kinematic) body; a trigger event needs a
// body (kinematic is fine) on either side; two static colliders report nothing. Events reach the
// active, enabled components that override the hook, on the collider's object and, when different,
// on the object of its body. A pair reports onCollisionEnter on its first step of contact and
// onCollisionStay on every later step while touching (none while both sides sleep); a pair that a
// handler starts hearing mid-contact begins with an enter. Collision::relativeVelocity is the
// approach speed from before the step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/System.h"

namespace eng {

class Collider;
class Engine;
class GameObject;
class RigidBody;
namespace physics {
struct WorldImpl;
}

/// What a query may hit.
struct QueryFilter {
  uint32_t layerMask = ~0u;  ///< bit n: colliders on objects of layer n
  bool hitTriggers = false;
  const RigidBody* ignoreBody = nullptr;  ///< skips this body's colliders (a caster's own)
  /// When set, only colliders whose object it accepts (for example by tag) can be hit.
  bool (*accept)(const GameObject& object) = nullptr;
  /// Sees the world as the last step left it: what code moved or added since is not brought in
  /// first. Cheaper, for asking about scenery that does not move (a camera's clearance).
  bool asOfLastStep = false;
};

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Ref<Collider> collider;
  Ref<RigidBody> body;  ///< null for a static collider
  ObjectRef object;     ///< the collider's object
};

/// A cast site's last sphere cast and what stood near it. Asked the same cast again, with the same
/// filter, the world answers from it as long as every collider the filter lets through near the
/// swept sphere is still there, unmoved and unchanged, and no other has come. Checked frame after
/// frame, that costs a look at the colliders found near last time and a box query over what moved
/// lately, far less than the cast. One memo per cast site; it never changes an answer.
class CastMemo {
 public:
  /// One collider near the cast, as the world saw it (kept by the world only).
  struct Near {
    const void* object;
    const void* shape;
    float pose[12];  // rotation rows and origin
  };

 private:
  friend class PhysicsWorld;
  const void* world_ = nullptr;
  bool valid_ = false, found_ = false;
  Vec3 origin_{0}, direction_{0};
  float radius_ = 0, maxDistance_ = 0;
  uint64_t shapes_ = 0;
  uint64_t proxiesDestroyed_ = 0;
  int broadphasePasses_ = 0;
  RaycastHit hit_;
  std::vector<Near> near_;
  std::vector<Near> scratch_;
  std::vector<const void*> around_, aroundNext_;  // every broadphase entry whose box touched the path
};

class PhysicsWorld : public System {
 public:
  static constexpr int kLayers = 32;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  int order() const override { return SystemOrder::kPhysics; }
  void fixedStep(float dt) override;

  Vec3 gravity() const;
  void setGravity(Vec3 g);

  /// Layers are GameObject::layer() of the collider's object (of the body's object for its shape).
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool layerCollisionIgnored(int a, int b) const;
  /// These two colliders neither collide nor report (colliders inside one body share its filter).
  void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  bool collisionIgnored(const Collider& a, const Collider& b) const;
  /// Re-reads the layers of this object's colliders and body after GameObject::setLayer.
  void refreshLayers(GameObject& object);

  /// Closest hit along the ray within maxDistance; `direction` need not be normalised.
  bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
               const QueryFilter& filter = {});
  /// Closest hit of a sphere of `radius` swept from `origin` along `direction` within maxDistance;
  /// hit->distance is how far the centre travelled before touching. A
  /// collider it starts inside is not reported.
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit* hit = nullptr,
                  const QueryFilter& filter = {});
  /// The same, answered from `memo` when nothing it depends on changed since it was filled.
  bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit* hit,
                  const QueryFilter& filter, CastMemo& memo);
  /// Appends each collider touching the sphere once (transient pointers: valid this frame).
  /// Returns how many were appended.
  int overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, const QueryFilter& filter = {});

  int bodyCount() const;
  /// Every rigid body of the world (on active objects), in no particular order: a registry to
  /// look through instead of walking the scene. It changes as bodies come and go.
  const std::vector<RigidBody*>& bodies() const;
  /// Dynamic bodies that are awake.
  int awakeBodyCount() const;
  /// Dynamic bodies the last step moved (the awake ones), counted as it ran: free to ask.
  int movedLastStep() const;
  int colliderCount() const;
  uint64_t stepCount() const;

  /// Used by the physics components.
  physics::WorldImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<physics::WorldImpl> impl_;
};

}  // namespace eng
