// Joints for ragdolls: a ball joint (swing cone and twist limits) or a hinge (angle limits) between
// the body on this object and a connected body, or the world. Put it on an object with a RigidBody.
// The joint's rest pose is the bodies' placement when the joint is first built.
#pragma once

#include <memory>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class btTypedConstraint;

namespace eng {

class RigidBody;

enum class JointType { Ball, Hinge };

struct JointDef {
  JointType type = JointType::Ball;
  Ref<RigidBody> connectedBody{};         ///< null: held to the world
  Vec3 anchor{0};                         ///< in this object's space
  std::optional<Vec3> connectedAnchor{};  ///< in the connected object's space; default: the anchor's place
  Vec3 axis{1, 0, 0};                     ///< twist axis (ball) or hinge axis, this object's space
  float swingLimit1 = 45;                 ///< ball: degrees of swing about the first axis across the twist axis
  float swingLimit2 = 45;                 ///< ball: the same about the second
  float twistLimit = 20;                  ///< ball: degrees of twist either way
  float lowerLimit = -45;                 ///< hinge: degrees
  float upperLimit = 45;
  bool enableCollision = false;  ///< whether the two joined bodies still collide
  int solverIterations = 0;      ///< solver passes over this joint each step; 0: the world's (10)
};

class Joint : public Component {
 public:
  Joint();
  explicit Joint(const JointDef& def);
  ~Joint() override;

  const JointDef& def() const { return def_; }
  JointType type() const { return def_.type; }
  RigidBody* connectedBody() const;
  /// True while the constraint is in the world (both bodies present).
  bool isBuilt() const { return constraint != nullptr; }
  /// Hinge: the current angle in degrees; ball: the current twist. 0 while not built.
  float angle() const;

  void onEnable() override;
  void onDisable() override;
  void inspect(DumpWriter& out) const override;

  // Used by the physics world.
  /// Frames fixed at the first build, in each object's frame (position and rotation, no scale);
  /// for a joint to the world the second frame is in world space.
  struct Frames {
    Vec3 posA{0}, posB{0};
    Quat rotA{1, 0, 0, 0}, rotB{1, 0, 0, 0};
    bool set = false;
  };
  Frames frames;
  std::unique_ptr<btTypedConstraint> constraint;
  RigidBody* bodyA = nullptr;  ///< while built
  RigidBody* bodyB = nullptr;  ///< while built; null for the world
  bool registered = false;
  uint64_t waitingSince = 0;  ///< a body was kept out of the world at this WorldImpl::bodiesChanged
  int listIndex = -1;

 private:
  JointDef def_;

 public:
  static constexpr std::tuple inspected{field("connectedBody", &Joint::def_, &JointDef::connectedBody),
                                        field("anchor", &Joint::def_, &JointDef::anchor),
                                        field("built", &Joint::isBuilt)};
};

}  // namespace eng
