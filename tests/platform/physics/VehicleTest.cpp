// The vehicle motor: a car that speeds up, turns, brakes and reverses; a parked vehicle that stays
// put; a bike that stays upright; roll set by code; wheel visuals that follow the wheels.
#include <cmath>

#include "PhysicsTestKit.h"

using namespace physics_test;

namespace {

// Feeds the motor every physics step, as the game's driving component does.
struct Driver : Component {
  // Both values stay as set until changed, so one input covers each physics step of a run.
  float steer = 0, throttle = 0;
  void fixedUpdate() override {
    // The motor is looked up on each step, so it may be added before or after this component, and
    // an object without one is skipped.
    if (auto* m = gameObject().getComponent<VehicleMotor>()) m->setInput(steer, throttle);
  }
};

// Heading in degrees, measured from +Z towards +X: a forward of (0, 0, 1) gives 0 and (1, 0, 0)
// gives 90. The result wraps at 180, so compare two headings with deltaAngle rather than by
// subtracting.
float headingOf(const GameObject& o) {
  const Vec3 f = o.transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace

class VehicleTest : public PhysicsTest {
 protected:
  VehicleTest() { ground(0, {400, 1, 400}); }

  // The centre of mass, at 0.45, lies below the collider's centre at 0.85, which makes the car
  // harder to tip over in turns. Tests that need it at rest must let it settle first.
  GameObject& car(Vec3 at = {0, 0.2f, 0}) {
    GameObject& c = e.createObject("car");
    c.transform().setPosition(at);
    c.addComponent<BoxCollider>(BoxColliderDef{.size = {1.8f, 0.7f, 4}, .center = {0, 0.85f, 0}});
    c.addComponent<RigidBody>(RigidBodyDef{.mass = 1000, .centerOfMass = Vec3(0, 0.45f, 0)});
    c.addComponent<VehicleMotor>(VehicleDef::car());
    c.addComponent<Driver>();
    return c;
  }

  GameObject& bike(Vec3 at = {0, 0.2f, 0}) {
    GameObject& b = e.createObject("bike");
    b.transform().setPosition(at);
    b.addComponent<BoxCollider>(BoxColliderDef{.size = {0.4f, 0.6f, 1.8f}, .center = {0, 0.8f, 0}});
    b.addComponent<RigidBody>(RigidBodyDef{.mass = 200, .centerOfMass = Vec3(0, 0.6f, 0)});
    b.addComponent<VehicleMotor>(VehicleDef::bike());
    b.addComponent<Driver>();
    return b;
  }

  // Sets the inputs, then simulates for the given time. The inputs remain in force afterwards, and
  // the object must carry a Driver, since the pointer is used unchecked.
  void drive(GameObject& v, float steer, float throttle, float seconds) {
    auto& d = *v.getComponent<Driver>();
    d.steer = steer;
    d.throttle = throttle;
    run(seconds);
  }
};

TEST_F(VehicleTest, CarSpeedsUpTurnsBrakesAndReverses) {
  GameObject& c = car();
  auto& motor = *c.getComponent<VehicleMotor>();
  drive(c, 0, 0, 1);  // settle on its wheels
  EXPECT_NEAR(c.transform().position().y, 0.05f, 0.1f);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(motor.wheelPose(i).grounded);

  // -1 means not reached yet. The loop gives up after 300 slices of 0.02 s, which is 6 s, and the
  // -1 then fails the lower bound below.
  float reached15 = -1;
  for (int i = 0; i < 300 && reached15 < 0; ++i) {
    drive(c, 0, 1, 0.02f);
    if (motor.forwardSpeed() >= 15) reached15 = i * 0.02f;
  }
  EXPECT_GT(reached15, 1) << "not a rocket";
  EXPECT_LT(reached15, 4.5f) << "about 15 m/s within a few seconds";
  EXPECT_GT(c.transform().position().z, 15) << "forward is +Z";
  EXPECT_NEAR(c.transform().position().x, 0, 0.5f) << "straight without steering";

  // Steering right at speed turns towards +X and keeps all four wheels down.
  const float yaw0 = headingOf(c);
  // Sampled after each slice of the 2 s turn, because a check at the end would miss a wheel that
  // lifted and came down again.
  bool allDown = true;
  for (int i = 0; i < 100; ++i) {
    drive(c, 1, 0.5f, 0.02f);
    for (int w = 0; w < 4; ++w) allDown = allDown && motor.wheelPose(w).grounded;
  }
  EXPECT_GT(deltaAngle(yaw0, headingOf(c)), 30);
  EXPECT_GT(c.transform().up().y, 0.9f) << "no flip";
  EXPECT_TRUE(allDown);

  // Braking stops it; holding on reverses.
  drive(c, 0, -1, 3);
  // The same input first brakes and then reverses, so after 3 s the speed must be negative, yet
  // above -8.
  EXPECT_LT(motor.forwardSpeed(), -1);
  EXPECT_GT(motor.forwardSpeed(), -8);
  drive(c, 0, 1, 0.6f);
  EXPECT_GT(motor.forwardSpeed(), -0.5f) << "forward throttle brakes a reversing car";
}

TEST_F(VehicleTest, CarStopsFromSpeedWithinAFewMetres) {
  GameObject& c = car();
  auto& motor = *c.getComponent<VehicleMotor>();
  drive(c, 0, 1, 3);
  // Braking distance is v² / 2a, so the limit follows the speed really reached: 10 m/s at 5 m/s²
  // allows 100 / 10 = 10 m.
  const float speed = motor.forwardSpeed();
  ASSERT_GT(speed, 10);
  const float z0 = c.transform().position().z;
  // Stops at 0.3 m/s, since holding the brake longer would put the car into reverse and shorten
  // the measured distance.
  for (int i = 0; i < 300 && motor.forwardSpeed() > 0.3f; ++i) drive(c, 0, -1, 0.02f);
  EXPECT_LT(c.transform().position().z - z0, speed * speed / (2 * 5.0f)) << "decelerates at better than 5 m/s²";
}

TEST_F(VehicleTest, ParkedVehicleStaysPut) {
  GameObject& c = car();
  auto& motor = *c.getComponent<VehicleMotor>();
  drive(c, 0, 0, 1);
  motor.setParked(true);
  const Vec3 at = c.transform().position();
  // Full throttle and a heavy ball thrown at it.
  GameObject& ball = sphere("ball", at + Vec3(-4, 1, 0), 0.5f, {.mass = 500});
  // Unhindered, the ball would cover 24 m in the 2 s below and end far beyond the car, so ending
  // on the near side means it was blocked.
  ball.getComponent<RigidBody>()->setVelocity({12, 0, 0});
  drive(c, 1, 1, 2);
  // A kinematic body still collides but is not moved by forces or impacts, which is how a parked
  // car can block the ball and stay put.
  EXPECT_TRUE(c.getComponent<RigidBody>()->isKinematic());
  EXPECT_LT(glm::length(c.transform().position() - at), 1e-4f);
  EXPECT_LT(ball.transform().position().x, at.x) << "the parked car still blocks";

  motor.setParked(false);
  drive(c, 0, 1, 1);
  EXPECT_GT(c.transform().position().z - at.z, 1) << "drivable again";
}

TEST_F(VehicleTest, BikeStaysUprightWhileDrivingAndTurning) {
  GameObject& b = bike();
  auto& motor = *b.getComponent<VehicleMotor>();
  drive(b, 0, 0, 1);
  EXPECT_GT(b.transform().up().y, 0.99f) << "stands on two wheels";
  float lowest = 1;
  for (int i = 0; i < 400; ++i) {
    // The steering has a period of 2π / 1.5, about 4.2 s, so the 8 s loop takes the bike through
    // nearly two full weaves, leaning to both sides.
    const float steer = std::sin(i * 0.02f * 1.5f);  // weaving
    drive(b, steer, 1, 0.02f);
    // The up vector's y is the cosine of the tilt: 0.85 is about 32 degrees and 0.98 about 11.
    lowest = std::min(lowest, b.transform().up().y);
  }
  EXPECT_GT(lowest, 0.85f) << "leans into turns but never falls";
  EXPECT_GT(glm::length(b.transform().position()), 30) << "and gets somewhere";
  EXPECT_GT(motor.forwardSpeed(), 8);
  drive(b, 0, 0, 2);
  EXPECT_GT(b.transform().up().y, 0.98f) << "straight again";
}

TEST_F(VehicleTest, SetRollKeepsPositionAndHeading) {
  GameObject& c = car();
  drive(c, 0, 0, 1);
  c.transform().setEulerAngles({0, 40, 0});
  drive(c, 0, 0, 0.1f);
  // Read after the short run, so that movement caused by the turn to 40 degrees is not blamed on
  // setRoll.
  const Vec3 at = c.transform().position();
  c.getComponent<VehicleMotor>()->setRoll(20);
  // No step runs between setRoll and these checks, so the transform must already show the new
  // roll.
  EXPECT_NEAR(c.transform().eulerAngles().z, 20, 0.1f);
  EXPECT_NEAR(c.transform().eulerAngles().y, 40, 0.5f);
  EXPECT_LT(glm::length(c.transform().position() - at), 1e-4f);
  c.getComponent<VehicleMotor>()->setRoll(0);
  drive(c, 0, 0, 1);
  EXPECT_GT(c.transform().up().y, 0.99f);
  EXPECT_NEAR(headingOf(c), 40, 1);
}

TEST_F(VehicleTest, WheelVisualsFollowTheWheels) {
  GameObject& c = car();
  auto& motor = *c.getComponent<VehicleMotor>();
  GameObject& wheel = e.createObject("wheelFL", &c);
  motor.setWheelVisual(0, wheel);
  drive(c, -1, 0.5f, 1);
  const VehicleMotor::WheelPose p = motor.wheelPose(0);
  EXPECT_LT(glm::length(wheel.transform().position() - p.position), 1e-4f);
  // In the car's own space wheel 0 is front left. The tolerance leaves room for the wheel to move
  // relative to the body.
  EXPECT_LT(glm::length(c.transform().inverseTransformPoint(p.position) - Vec3(-0.8f, 0.25f, 1.3f)), 0.15f);
  EXPECT_LT(motor.steerAngle(), -10) << "steered left";

  // At rest its wheels are left alone; moved by code, they follow again (a visual outside the car
  // moves only when the wheel is placed).
  GameObject& loose = e.createObject("wheelBR");
  motor.setWheelVisual(3, loose);
  motor.setParked(true);
  drive(c, 0, 0, 1);
  // The loose wheel has no parent to carry it along, so it would be left 5 m behind if the motor
  // did not place it again.
  c.transform().setPosition(c.transform().position() + Vec3(5, 0, 0));
  drive(c, 0, 0, 0.1f);
  EXPECT_LT(glm::length(loose.transform().position() - motor.wheelPose(3).position), 1e-4f);
  EXPECT_LT(glm::length(c.transform().inverseTransformPoint(loose.transform().position()) - Vec3(0.8f, 0.25f, -1.3f)),
            0.15f);
}

TEST_F(VehicleTest, SeatedPassengerRidesAlong) {
  GameObject& c = car();
  drive(c, 0, 0, 0.5f);
  // A goat seated in the car: its own body kinematic, its collider off, parented to the car.
  GameObject& goat = sphere("goat", {0, 3, 0}, 0.4f);
  goat.getComponent<SphereCollider>()->setEnabled(false);
  auto& goatBody = *goat.getComponent<RigidBody>();
  goatBody.setKinematic(true);
  goat.setParent(&c, false);
  // Set after parenting, so that the offset is measured from the car.
  goat.transform().setLocalPosition({0, 1.2f, -0.3f});
  drive(c, 0.5f, 1, 3);
  // Shows that the car really travelled; otherwise the passenger check below would prove little.
  EXPECT_GT(glm::length(c.transform().position()), 15);
  EXPECT_LT(glm::length(goat.transform().position() - c.transform().transformPoint({0, 1.2f, -0.3f})), 1e-3f);
  EXPECT_LT(glm::length(goatBody.position() - goat.transform().position()), 0.5f)
      << "its body is one step behind at most";
  EXPECT_EQ(c.getComponent<RigidBody>()->colliders().size(), 1u) << "the passenger adds nothing to the car's shape";
}
