// The path mover: speed along a named path, facing, pause / resume / stop, the loop modes, the
// component switch, and a kinematic body carried along that pushes what is in the way.
#include "PhysicsTestKit.h"
#include "platform/core/WaypointPath.h"

using namespace physics_test;

class PathMoverTest : public PhysicsTest {
 protected:
  PathMoverTest() {
    GameObject& p = e.createObject("route");
    auto& path = p.addComponent<WaypointPath>();
    path.points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  }

  GameObject& mover(PathMoverDef def) {
    GameObject& o = e.createObject("walker");
    o.addComponent<PathMover>(std::move(def));
    return o;
  }

  // Frames of 0.1 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.tick(0.1f);
  }
};

TEST_F(PathMoverTest, MovesAtItsSpeedFacingAlongThePath) {
  GameObject& o = mover({.pathName = "route", .speed = 5});
  frames(1);
  EXPECT_NEAR(o.transform().position().z, 0.5f, 1e-4f);
  frames(19);  // 10 units: the first corner
  EXPECT_NEAR(glm::length(o.transform().position() - Vec3(0, 0, 10)), 0, 1e-3f);
  frames(2);
  EXPECT_NEAR(o.transform().position().x, 1, 1e-3f) << "round the corner";
  EXPECT_NEAR(o.transform().forward().x, 1, 1e-3f) << "faces along the path";
}

TEST_F(PathMoverTest, PauseHoldsResumeCarriesOnStopEndsForGood) {
  GameObject& o = mover({.pathName = "route", .speed = 5});
  auto& m = *o.getComponent<PathMover>();
  frames(4);
  const float z = o.transform().position().z;
  m.pause();
  frames(5);
  EXPECT_FLOAT_EQ(o.transform().position().z, z);
  EXPECT_TRUE(m.isPaused());
  m.resume();
  frames(2);
  EXPECT_NEAR(o.transform().position().z, z + 1, 1e-4f);
  m.stop();
  m.resume();
  frames(5);
  EXPECT_NEAR(o.transform().position().z, z + 1, 1e-4f) << "resume does not undo a stop";
  m.startFromBeginning();
  EXPECT_FLOAT_EQ(o.transform().position().z, 0) << "back on the first point";
  frames(1);
  EXPECT_TRUE(m.isMoving());
  EXPECT_NEAR(o.transform().position().z, 0.5f, 1e-4f);
  // Switched off, it holds; switched on, it carries on from there.
  m.setEnabled(false);
  frames(5);
  EXPECT_NEAR(o.transform().position().z, 0.5f, 1e-4f);
  m.setEnabled(true);
  frames(1);
  EXPECT_NEAR(o.transform().position().z, 1, 1e-4f);
}

namespace {
struct LoopCase {
  PathLoop loop;
  Vec3 after;  // after 25 units of travel (path length 20)
  PathMover::State state;
};
}  // namespace

class PathLoops : public PathMoverTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PathLoops, EndOfThePath) {
  const LoopCase& c = GetParam();
  GameObject& o = mover({.pathName = "route", .speed = 10, .loop = c.loop});
  frames(25);
  EXPECT_LT(glm::length(o.transform().position() - c.after), 1e-3f);
  EXPECT_EQ(o.getComponent<PathMover>()->state(), c.state);
}

// Loop runs on from the last point straight back to the first (14.14 units away).
INSTANTIATE_TEST_SUITE_P(
    Modes, PathLoops,
    ::testing::Values(LoopCase{PathLoop::Once, {10, 0, 10}, PathMover::State::Finished},
                      LoopCase{PathLoop::PingPong, {5, 0, 10}, PathMover::State::Moving},
                      LoopCase{PathLoop::Loop, {10 - 3.5355f, 0, 10 - 3.5355f}, PathMover::State::Moving}));

TEST_F(PathMoverTest, MissingPathIsLoggedAndNothingMoves) {
  GameObject& o = mover({.pathName = "nowhere"});
  o.transform().setPosition({1, 2, 3});
  frames(3);
  EXPECT_EQ(o.transform().position(), Vec3(1, 2, 3));
  EXPECT_TRUE(e.log().contains("no path named \"nowhere\""));
}

TEST_F(PathMoverTest, KinematicBodyOnTheMoverPushesWhatIsInItsWay) {
  ground(-0.5f);
  GameObject& car = mover({.pathName = "route", .speed = 4});
  car.addComponent<BoxCollider>(BoxColliderDef{.size = {2, 1, 2}});
  auto& body = car.addComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
  GameObject& crate = box("crate", {0, 0, 5}, {.mass = 1}, Vec3(0.8f));
  for (int i = 0; i < 100; ++i) e.tick(0.02f);  // 2 s: 8 units along
  EXPECT_NEAR(body.position().z, 8, 0.1f);
  EXPECT_GT(crate.transform().position().z, 8.5f) << "shoved ahead";
}
