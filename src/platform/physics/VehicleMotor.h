// A vehicle on Bullet's raycast vehicle: wheels are suspension rays from the body, driven by a
// steering and a throttle input fed once per physics step. Put it on an object with a RigidBody and
// a collider for the chassis; +Z is forward, +Y up. A parked vehicle is kinematic with its wheels
// off. Wheel visuals are plain objects whose world pose is set from the wheels after every step.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class btRaycastVehicle;

namespace eng {

class RigidBody;

struct WheelDef {
  Vec3 position{0};  ///< where the suspension meets the body, in the object's space
  bool steered = false;
  bool driven = true;
  ObjectRef visual{};  ///< optional object placed on the wheel each step (spin and steer included)
};

struct VehicleDef {
  std::vector<WheelDef> wheels{};
  float wheelRadius = 0.35f;
  float suspensionRestLength = 0.3f;
  float suspensionTravel = 0.25f;      ///< metres either way
  float suspensionStiffness = 30;      ///< per unit of mass, 1/s²
  float suspensionDamping = 2.3f;      ///< while extending
  float suspensionCompression = 4.4f;  ///< while compressing
  float grip = 2.0f;                   ///< tyre friction
  float rollInfluence = 0.1f;          ///< 0: side forces roll the body not at all, 1: fully
  float maxSteerAngle = 30;            ///< degrees, at low speed
  float highSpeedSteerFactor = 0.35f;  ///< share of the steer angle left at top speed
  float steerRate = 4;                 ///< full locks per second the wheels turn towards the input
  float engineForce = 7;               ///< per kg of body mass (m/s² of push), all driven wheels together
  float brakeForce = 12;               ///< per kg of body mass, all wheels together
  float coastBrake = 0.04f;            ///< share of the brake applied with no throttle
  float reverseFactor = 0.5f;          ///< engine share when reversing
  float topSpeed = 20;                 ///< m/s forward
  float reverseTopSpeed = 6;           ///< m/s backward
  float wheelsIgnoreLighter = 0.25f;   ///< wheels roll through dynamic bodies lighter than this share of ours
  bool keepUpright = false;            ///< the roll is held upright (bikes)
  float uprightRate = 8;               ///< share of the roll error taken back per second
  float leanAngle = 12;                ///< degrees the upright hold leans into a full-lock turn at speed

  /// A car about 4 m long: four wheels, front ones steered, all driven. Made for a body of
  /// ~1000 kg with its centre of mass ~0.45 m up and a chassis box of about 1.8 × 0.7 × 4 m centred
  /// 0.85 m up: the wheels' tops (0.5 m up) sit inside the box and the object's origin rests just
  /// above the ground. ~15 m/s in under 3 s, about 19 m/s top, stops from speed in ~12 m.
  static VehicleDef car();
  /// A bike about 2 m long: two wheels in line, held upright. For a body of ~200 kg with its
  /// centre of mass ~0.6 m up and a chassis box of about 0.4 × 0.6 × 1.8 m centred 0.8 m up.
  static VehicleDef bike();
};

class VehicleMotor final : public Component {
 public:
  struct WheelPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool grounded = false;
  };

  VehicleMotor() : VehicleMotor(VehicleDef::car()) {}
  explicit VehicleMotor(VehicleDef def);
  ~VehicleMotor() override;

  const VehicleDef& def() const { return def_; }
  /// Steering and throttle in -1..1 for the next physics step (throttle < 0 brakes, then reverses).
  /// Call it every step: a step without a call coasts with the wheels straight.
  void setInput(float steering, float throttle);
  float steeringInput() const { return steerIn_; }
  float throttleInput() const { return throttleIn_; }

  /// Parked: the body is kinematic and the wheels are off, so nothing moves it.
  void setParked(bool parked);
  bool isParked() const { return parked_; }
  /// Sets the roll (rotation about the forward axis) in degrees, keeping position, pitch and yaw.
  void setRoll(float degrees);
  /// Signed speed along the vehicle's forward axis, m/s.
  float forwardSpeed() const;
  /// The front wheels' current steer angle in degrees (positive turns right, towards +X).
  float steerAngle() const { return steerAngle_; }

  int wheelCount() const { return static_cast<int>(def_.wheels.size()); }
  WheelPose wheelPose(int index) const;
  void setWheelVisual(int index, ObjectRef visual);

  void onEnable() override;
  void onDisable() override;

  // Used by the physics world.
  RigidBody* body() const;
  btRaycastVehicle* vehicle() const { return vehicle_.get(); }
  void build();
  void unbuild();
  void beforeStep(float dt);
  void afterStep();
  int listIndex = -1;

 private:
  struct Raycaster;
  VehicleDef def_;
  std::unique_ptr<Raycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::vector<uint8_t> grounded_;
  struct ShownWheel {
    GameObject* visual = nullptr;
    // What the wheel's pose was worked out from.
    float steering = 0, spin = 0, suspension = 0;
  };
  Vec3 chassisShownAt_{0};
  Quat chassisShownRotation_{0, 0, 0, 0};
  std::vector<ShownWheel> wheelShown_;  ///< last pose given to each wheel's visual
  RigidBody* builtBody_ = nullptr;
  bool inWorld_ = false;
  bool warned_ = false;
  bool parked_ = false;
  float steerIn_ = 0, throttleIn_ = 0;
  bool inputFresh_ = false;
  float steerAngle_ = 0;  // degrees

 public:
  static constexpr std::tuple inspected{
      field("parked", &VehicleMotor::parked_), field("forwardSpeed", &VehicleMotor::forwardSpeed),
      field("steerAngle", &VehicleMotor::steerAngle_), field("wheelCount", &VehicleMotor::wheelCount)};
};

}  // namespace eng
