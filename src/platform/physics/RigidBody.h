// A rigid body: puts its object, and the colliders on it and below it (down to the next body),
// under physics. Dynamic bodies are moved by the world and write their pose back to the transform;
// kinematic bodies follow their transform (or movePosition / moveRotation) and push dynamic ones.
// A body can be added to or removed from an object at any time: colliders below it join it or turn
// static again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

namespace eng {

class Collider;
namespace physics {
struct BodyState;
}

enum class ForceMode {
  Force,          ///< newtons, over this step
  Acceleration,   ///< m/s², over this step, whatever the mass
  Impulse,        ///< newton-seconds at once: Δv = impulse / mass
  VelocityChange  ///< m/s at once, whatever the mass
};

/// Axes held still, in world axes. Combine with |.
enum Freeze : uint8_t {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 0,
  kFreezePositionY = 1 << 1,
  kFreezePositionZ = 1 << 2,
  kFreezeRotationX = 1 << 3,
  kFreezeRotationY = 1 << 4,
  kFreezeRotationZ = 1 << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

struct RigidBodyDef {
  float mass = 1;             ///< kilograms
  float linearDrag = 0;       ///< each step velocity *= max(0, 1 - drag * dt)
  float angularDrag = 0.05f;  ///< the same for the angular velocity
  bool isKinematic = false;
  bool useGravity = true;
  uint8_t freeze = kFreezeNone;     ///< Freeze bits
  bool continuousCollision = true;  ///< swept tests once a step moves it more than half its size
  bool canSleep = true;
  /// False for ragdoll bones: while kinematic (posed by an animation) the body is out of the
  /// simulation and costs nothing a step, touching nothing; made dynamic, it joins at its object's
  /// pose (at rest) and its joints are built again from the frames they were made with.
  bool inWorldWhileKinematic = true;
  /// A ragdoll's part: its broadphase box has room to move in (a falling limb would leave a tight
  /// box nearly every step, and each time the tree is searched for new pairs), and it has no
  /// gyroscopic term (its joints, not its own spin, keep it steady).
  bool ragdollPart = false;
  std::optional<Vec3> centerOfMass{};  ///< in the object's space; default: the middle of its colliders
};

class RigidBody final : public Component {
 public:
  RigidBody();
  explicit RigidBody(const RigidBodyDef& def);
  ~RigidBody() override;

  /// The settings as they stand.
  const RigidBodyDef& def() const { return def_; }
  float mass() const { return def_.mass; }
  void setMass(float kg);
  float linearDrag() const { return def_.linearDrag; }
  void setLinearDrag(float drag);
  float angularDrag() const { return def_.angularDrag; }
  void setAngularDrag(float drag);
  bool isKinematic() const { return def_.isKinematic; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return def_.useGravity; }
  void setUseGravity(bool on);
  uint8_t freeze() const { return def_.freeze; }
  void setFreeze(uint8_t freezeBits);
  /// Holds (or frees) all three rotation axes, leaving the position bits as they are.
  void setFreezeRotation(bool frozen);
  bool continuousCollision() const { return def_.continuousCollision; }
  void setContinuousCollision(bool on);
  bool canSleep() const { return def_.canSleep; }
  void setCanSleep(bool on);
  void setCenterOfMass(Vec3 local);
  void resetCenterOfMass();
  /// The centre of mass in world space.
  Vec3 worldCenterOfMass() const;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  /// Radians per second, world axes.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  /// Velocity of a world point moving with the body.
  Vec3 pointVelocity(Vec3 worldPoint) const;

  /// Pushes are ignored by kinematic bodies; Force and Acceleration act over the next step.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  /// The body's pose (its object's world position and rotation as physics sees it).
  Vec3 position() const;
  Quat rotation() const;
  /// Kinematic bodies: moves there during the next physics step, pushing what is in the way.
  /// Dynamic bodies are placed there at the next step, keeping their velocity.
  void movePosition(Vec3 worldPosition);
  void moveRotation(Quat worldRotation);

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  /// Rebuilds the shape before the next step: call after moving a collider's object within the
  /// body by code (the body's own scale and its colliders' settings are picked up by themselves).
  void refreshShape();
  /// The colliders that make up this body's shape, triggers excluded (transient, do not store).
  const std::vector<Collider*>& colliders() const;

  void onEnable() override;
  void onDisable() override;

  static constexpr std::tuple inspected{field("mass", &RigidBody::mass),
                                        field("linearDrag", &RigidBody::linearDrag),
                                        field("angularDrag", &RigidBody::angularDrag),
                                        field("isKinematic", &RigidBody::isKinematic),
                                        field("useGravity", &RigidBody::useGravity),
                                        field("velocity", &RigidBody::velocity),
                                        field("sleeping", &RigidBody::isSleeping)};

  /// Used by the physics world.
  physics::BodyState& state() const { return *state_; }

 private:
  RigidBodyDef def_;
  std::unique_ptr<physics::BodyState> state_;
  bool badMass_ = false;
};

}  // namespace eng
