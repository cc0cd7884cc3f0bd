// Shared by the physics sources, not part of the module's contract: Bullet conversions, the state
// each component keeps in the world, and the world's implementation.
#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace eng {
class Engine;
class Joint;
class VehicleMotor;
}  // namespace eng

namespace eng::physics {

struct WorldImpl;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

inline constexpr uint32_t kCollisionHooks = kHookCollisionEnter | kHookCollisionStay;
inline constexpr uint32_t kTriggerHooks = kHookTriggerEnter | kHookTriggerExit;
inline constexpr uint32_t kContactHooks = kCollisionHooks | kTriggerHooks;

/// The user pointer of every Bullet object the world adds.
struct ObjectTag {
  RigidBody* body = nullptr;     ///< the body this object is, or the body a trigger follows
  Collider* collider = nullptr;  ///< the collider of a stand-alone object; null for a body
  int layer = 0;
  bool trigger = false;
  bool ignores = false;  ///< some collider here has per-pair ignores
};

inline ObjectTag* tagOf(const btCollisionObject* o) { return static_cast<ObjectTag*>(o->getUserPointer()); }

/// The physics layer of an object, clamped to the layers there are.
inline int layerOf(const GameObject& o) { return std::clamp(o.layer(), 0, PhysicsWorld::kLayers - 1); }

/// Equal within a small relative tolerance (scales and positions read back from matrices).
inline bool nearlyEqual(Vec3 a, Vec3 b) {
  const Vec3 d = glm::abs(a - b);
  return d.x <= 1e-4f * (1 + std::abs(a.x)) && d.y <= 1e-4f * (1 + std::abs(a.y)) && d.z <= 1e-4f * (1 + std::abs(a.z));
}

/// One key for a pair of collider serials, whichever comes first.
inline uint64_t pairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

/// Where a collider sits within a frame (a body's object, or its own object).
struct Placement {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
};

struct ColliderState {
  WorldImpl* world = nullptr;  ///< set while registered
  RigidBody* body = nullptr;   ///< owner; null: static
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  ///< stand-alone object (static, or any trigger)
  ObjectTag tag;
  Vec3 builtScale{0};
  Placement placement;               ///< within the owner's object frame (or the world, when static)
  uint32_t syncedSerial = 0;         ///< triggers; static colliders keep theirs in WorldImpl::staticSync
  uint32_t listen = 0;               ///< contact hooks of the components that hear this collider
  uint64_t listenSignature = ~0ull;  ///< of the component lists it was worked out from
  int listIndex = -1;
  int standaloneIndex = -1;  ///< in WorldImpl::statics (static colliders checked for moves)
  int triggerIndex = -1;     ///< in the owner's trigger list
};

/// Bullet's world, telling which dynamic bodies it moved this step (the awake ones) instead of
/// interpolating motion states for them.
struct EngineWorld : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  std::vector<RigidBody*>* moved = nullptr;
  void synchronizeMotionStates() override;
  /// The bodies in the world that can move (dynamic and kinematic).
  const btAlignedObjectArray<btRigidBody*>& movingBodies() const { return m_nonStaticRigidBodies; }
};

/// What the sync reads for one body or static collider to tell whether code moved it.
struct SyncSlot {
  Transform* transform = nullptr;
  uint32_t serial = 0;
  bool pendingMove = false;
  uint32_t watch = 0;  ///< its transform's entry in WorldImpl::watches
};

/// A transform the sync reads, watched (Transform::Watcher) so that a sync visits only the slots
/// whose transforms changed since the last one, not every body and static collider. Several
/// slots can share one transform (colliders side by side on one object).
struct WatchEntry {
  Transform* transform = nullptr;  ///< null: free for reuse
  std::vector<uint32_t> slots;     ///< kBodySlot | index in bodies, or an index in statics
};
inline constexpr uint32_t kBodySlot = 0x80000000u;

/// Rigid bodies side by side in blocks: Bullet walks every body each step, asleep or not, and
/// bodies scattered among the engine's own objects make those walks miss the cache.
class BodyPool {
 public:
  BodyPool() = default;
  BodyPool(const BodyPool&) = delete;
  BodyPool& operator=(const BodyPool&) = delete;
  ~BodyPool() {
    for (void* b : blocks_) btAlignedFree(b);
  }
  void* take() {
    if (free_.empty()) grow();
    void* p = free_.back();
    free_.pop_back();
    return p;
  }
  void give(void* p) { free_.push_back(p); }

 private:
  void grow() {
    constexpr size_t kPerBlock = 64;
    constexpr size_t stride = (sizeof(btRigidBody) + 15) & ~size_t{15};
    auto* block = static_cast<char*>(btAlignedAlloc(stride * kPerBlock, 16));
    blocks_.push_back(block);
    for (size_t i = kPerBlock; i-- > 0;) free_.push_back(block + i * stride);  // handed out in address order
  }
  std::vector<void*> blocks_, free_;
};

struct PooledBodyDelete {
  BodyPool* pool = nullptr;
  void operator()(btRigidBody* b) const {
    b->~btRigidBody();
    pool->give(b);
  }
};
using PooledBody = std::unique_ptr<btRigidBody, PooledBodyDelete>;

struct BodyState {
  WorldImpl* world = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  PooledBody body;
  std::vector<Collider*> solids;    ///< the colliders that shape this body
  std::vector<Collider*> children;  ///< the solids with a usable shape, in compound child order
  std::vector<Collider*> triggers;  ///< stand-alone triggers that follow this body
  ObjectTag tag;
  Vec3 com{0};  ///< centre of mass in the object frame (position and rotation, no scale)
  Vec3 builtScale{0};
  int listIndex = -1;  ///< in WorldImpl::bodies and bodySync
  int depth = 0;       ///< bodies above this one
  bool inWorld = false;
  bool parked = false;    ///< built, but kept out of Bullet while kinematic (inWorldWhileKinematic off)
  bool dirty = false;     ///< shape to rebuild before the next step
  bool dying = false;     ///< being removed: its colliders leave without a rebuild
  bool hasMoved = false;  ///< has gone faster than its sleeping threshold since it was built
  bool hasFlown = false;  ///< has gone faster than kFlyingSpeed since it was built (TerrainContacts)
  bool usesCompound = false;
  float stillTime = 0;  ///< seconds in a row nearly still, while it has not moved (WorldImpl::hastenSleep)
  bool hasMovePosition = false, hasMoveRotation = false;
  Vec3 movePosition{0};
  Quat moveRotation{1, 0, 0, 0};
  Vec3 pendingVelocity{0}, pendingAngularVelocity{0};           ///< set while not in a world
  btVector3 preVelocity{0, 0, 0}, preAngularVelocity{0, 0, 0};  ///< before this step (impact speeds)
  float ccdExtent = 0;  ///< smallest size of its shapes (swept tests start at half of it)
};

/// Gathered after a step, delivered from the list; handles only, nothing of Bullet.
struct ContactEvent {
  HandleId a, b;  ///< colliders, a's serial below b's
  Vec3 point{0};
  Vec3 normalOnA{0};  ///< from b towards a
  Vec3 velocityA{0}, velocityB{0};
};

struct TrackedPair {
  HandleId a, b;
  uint64_t stamp = 0;
  bool trigger = false;
};

/// Seconds a body that has moved must stay below its sleeping thresholds before it sleeps (one that
/// has not moved yet keeps Bullet's 2 s, see WorldImpl::hastenSleep).
inline constexpr float kTimeToSleep = 0.3f;
/// Nearly still: under these (m/s, rad/s) a body that has not moved yet counts its still time, and
/// sleeps as a moved one once it has been still this long (s, in a row).
inline constexpr float kStillSpeed = 0.05f, kStillSpin = 0.05f;
inline constexpr float kStillTimeToSleep = 0.5f;
/// Speed past which a body counts as thrown: from then on it meets terrain at its corners.
inline constexpr float kFlyingSpeed = 2.0f;

/// The height field of a terrain collider, with its grid's size in sight.
struct TerrainShape final : btHeightfieldTerrainShape {
  using btHeightfieldTerrainShape::btHeightfieldTerrainShape;
  int columns() const { return m_heightStickWidth; }
  int rows() const { return m_heightStickLength; }
};

/// Boxes and convex hulls meet terrain at their corners (TerrainContacts.cpp).
void useCornerContactsOnTerrain(btCollisionDispatcher& dispatcher);
/// Capsules against static boxes meet at three spheres: the ends, the axis point nearest the box
/// (CapsuleBoxContacts.cpp).
void useClosedFormContactsForCapsulesOnStaticBoxes(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

struct PairFilter : btOverlapFilterCallback {
  WorldImpl* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Bullet's tree broadphase, counting the proxies it destroys: a remembered cast holds on to
/// proxies between frames and must know when one may be gone (a removal, or a proxy refreshed).
struct EngineBroadphase final : btDbvtBroadphase {
  uint64_t destroyed = 0;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    ++destroyed;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
  }
  /// A ragdoll part's box is given room (kPartBoxPad) whenever it has to change; Bullet pads it
  /// only by its 5 cm margin.
  void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) override;
  static constexpr btScalar kPartBoxPad = 0.4f;
};

struct WorldImpl final : Transform::Watcher {
  WorldImpl(Engine& engine, PhysicsWorld& owner);
  ~WorldImpl();

  Engine& engine;
  PhysicsWorld& owner;
  BodyPool bodyPool;  // before the world, so it outlives it
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  EngineBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  EngineWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  Vec3 gravity{0, -9.81f, 0};
  float dt = 0.02f;

  std::vector<RigidBody*> bodies;
  std::vector<SyncSlot> bodySync;  ///< parallel to bodies
  std::vector<Collider*> colliders;
  std::vector<Collider*> statics;
  std::vector<SyncSlot> staticSync;  ///< parallel to statics
  std::vector<WatchEntry> watches;
  std::vector<uint32_t> freeWatches;
  std::vector<uint32_t> movedWatches;             ///< entries whose transform changed since the last sync
  std::vector<uint32_t> syncingWatches;           ///< the ones a sync is working through
  std::vector<uint32_t> syncBodies, syncStatics;  ///< their slots
  std::vector<RigidBody*> dirty;
  std::vector<RigidBody*> moved;
  std::vector<RigidBody*> movedNested;
  std::vector<Collider*> rehome;
  std::vector<Joint*> joints;
  std::vector<VehicleMotor*> vehicles;
  std::unordered_map<const GameObject*, RigidBody*> bodyByObject;
  uint32_t layerIgnore[PhysicsWorld::kLayers] = {};
  std::unordered_set<uint64_t> ignoredPairs;
  std::unordered_map<uint32_t, int> ignoreCount;  ///< collider serial → ignored pairs
  uint64_t structureSerial = 0;
  uint64_t steps = 0;
  /// Grows whenever a body is built, rebuilt or joins from being kept out: joints waiting on a body
  /// kept out of the world try again only then, not every step.
  uint64_t bodiesChanged = 1;
  /// Moves when a joint comes or goes, loses its constraint, or a body turns kinematic or back: the
  /// joints are looked over again at the next prepare only after one of these or a body change.
  uint64_t jointsTouched = 1;
  /// Moves whenever a shape is built or a body's compound is put together again (remembered casts
  /// compare it: a shape may be rebuilt in place, or at a freed one's address).
  uint64_t shapesBuilt = 1;
  uint64_t jointsLookedAt = 0, jointsLookedAtBodies = 0;
  bool anyListener = false;
  bool nestedBodies = false;
  int belowBodyObject = 0;  ///< colliders that join a body from an object below the body's own

  std::unordered_map<uint64_t, TrackedPair> tracked;
  std::vector<std::unordered_map<uint64_t, TrackedPair>::node_type> spareNodes;  ///< reused: no allocation per new pair
  std::vector<ContactEvent> triggerEnters, triggerExits, collisionEnters, collisionStays;

  // Registration (from the components' enable and disable hooks).
  void addBody(RigidBody& rb);
  void removeBody(RigidBody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void materialChanged(Collider& c);
  void addJoint(Joint& j);
  void removeJoint(Joint& j);
  void addVehicle(VehicleMotor& v);
  void removeVehicle(VehicleMotor& v);

  // Bodies.
  void markDirty(RigidBody& rb);
  void ensureBuilt(RigidBody& rb);
  void rebuildBody(RigidBody& rb);
  void applySettings(RigidBody& rb);
  void setKinematic(RigidBody& rb);
  /// Out of the Bullet world while kinematic (inWorldWhileKinematic off): parks, or joins again.
  bool parks(const RigidBody& rb) const;
  void park(RigidBody& rb);
  /// Its joints lose their constraints and bodies (they are built again from their frames).
  void dropJoints(RigidBody& rb);
  void unpark(RigidBody& rb);
  void reAdd(RigidBody& rb);
  btTransform bodyPoseFromObject(const RigidBody& rb) const;
  void placeTriggers(RigidBody& rb);

  // Colliders.
  RigidBody* findOwner(const GameObject* o) const;
  void attach(Collider& c, RigidBody* owner);
  void detach(Collider& c);
  void moveCollider(Collider& c, RigidBody* owner);
  /// The object or one above it is to be destroyed (now or at the end of the frame).
  static bool goingAway(const GameObject& o);
  bool buildShape(Collider& c, Vec3 scale);
  void makeStandalone(Collider& c);
  void placeStandalone(Collider& c);
  void refreshProxy(btCollisionObject* o);
  /// Gives a moved free shape's broadphase box room to move in (kMovedBoxPad); updates it only once
  /// the shape's box [lo, hi] leaves it.
  void fitProxy(btCollisionObject& o, const btVector3& lo, const btVector3& hi);
  static constexpr btScalar kMovedBoxPad = 0.25f;
  void wakeAround(const btVector3& min, const btVector3& max);
  uint32_t listenersOf(const Collider& c) const;
  void refreshBodyListeners(RigidBody& rb);

  // Watching the synced transforms.
  void transformMoved(uint32_t entry) override { movedWatches.push_back(entry); }
  /// Adds `slot` to the entry of `t` (made and armed if there is none); the slot is synced next.
  uint32_t watchSlot(Transform& t, uint32_t slot);
  void unwatchSlot(uint32_t entry, uint32_t slot);
  /// The slot's index changed (a swap on removal).
  void renumberSlot(uint32_t entry, uint32_t from, uint32_t to);
  /// A body was moved through RigidBody::movePosition/moveRotation: synced next.
  void queueMove(int bodyIndex);

  // The step.
  void prepare();
  void revalidate();
  void syncIn();
  void saveVelocities();
  void step(float dt);
  void writeBack();
  void hastenSleep();
  void collectContacts();
  void dispatch();
  void deliver(const ContactEvent& ev, uint32_t hook, bool exit);

  // Filters and queries.
  /// Brings in what code built or moved since the step, unless the filter reads the world as the
  /// last step left it.
  void readyForQuery(const QueryFilter& f) {
    if (f.asOfLastStep) return;
    prepare();
    syncIn();
  }
  bool shouldPair(const btCollisionObject* a, const btCollisionObject* b) const;
  bool pairIgnored(const ObjectTag& a, const ObjectTag& b) const;
  bool queryAccepts(const btCollisionObject* o, const QueryFilter& f) const;
  Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
  btCollisionObject* objectOf(const Collider& c) const;
  bool isRegistered(const Collider* c) const;
};

/// Makes the Bullet constraint of a joint once both its bodies are in the world.
void buildJoint(WorldImpl& w, Joint& j);

/// Works out where a collider sits relative to a frame given as its inverse world matrix.
Placement placeIn(const Collider& c, const Mat4& frameInverse);
/// The same in the world frame.
Placement placeInWorld(const Collider& c);
/// Inverse of an object's world position and rotation (scale left out).
Mat4 frameInverse(Vec3 position, Quat rotation);

}  // namespace eng::physics
