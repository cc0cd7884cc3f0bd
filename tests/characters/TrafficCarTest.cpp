// The traffic car's decisions on its route: held for the goat on foot within 10, frozen beyond 50
// of the car and of all its route, woken within 50 (all strict), never held for a driver, and a
// ram that scores once and ends the route for good, through the vehicle's own collision handler.
#include "characters/CarAIMovementController.h"
#include "platform/core/WaypointPath.h"
#include "platform/physics/PathMover.h"
#include "world/WorldTestKit.h"

using namespace world_test;

namespace {

using State = PathMover::State;

/// A traffic car on a long straight loop, crawling so distances stay where the test puts them,
/// and the look-at point the car measures from.
struct Traffic {
  explicit Traffic(eGAME_CONTROLLER controller = eGAME_CONTROLLER::Character, float speed = 0.001f) {
    gm = &w.session();
    gm->mGameController = controller;
    GameObject& path = w.e.createObject("Route");
    auto& wp = path.addComponent<WaypointPath>();
    wp.pathName = "Route";
    wp.closed = true;
    wp.points = {{0, 0, 0}, {0, 0, 200}, {1, 0, 200}, {1, 0, 0}};
    look = &w.e.createObject("CamLookAt");
    look->transform().setPosition({100, 0, 0});
    car = &w.e.createObject("TrafficCar");
    car->setTag("Car");
    car->addComponent<BoxCollider>(BoxColliderDef{.size = {1.8f, 1.2f, 4}, .center = {0, 0.8f, 0}});
    mover = &car->addComponent<PathMover>(PathMoverDef{.pathName = "Route", .speed = speed});
    ai = &car->addComponent<CarAIMovementController>();
  }
  /// Puts the look-at point `d` to the side of the car, away from the route's way back (so the
  /// route comes no nearer than the car), and runs one frame.
  void at(float d) { from({-d, 0, 0}); }
  /// Puts the look-at point at `offset` from the car and runs one frame.
  void from(Vec3 offset) {
    look->transform().setPosition(car->transform().position() + offset);
    w.e.tick(w.e.time().fixedDeltaTime);
  }
  World w;
  GameplayManager* gm;
  GameObject *look, *car;
  PathMover* mover;
  CarAIMovementController* ai;
};

}  // namespace

TEST(TrafficCar, HeldForTheGoatOnFootWithinTenAndFrozenBeyondFiftyWithStrictThresholds) {
  struct Step {
    float distance;
    bool paused, animating;
    State mover;
  };
  struct Row {
    const char* name;
    eGAME_CONTROLLER controller;
    std::vector<Step> steps;
  };
  using C = eGAME_CONTROLLER;
  const Row rows[] = {
      {"the goat walks up and away",
       C::Character,
       {{20, false, true, State::Moving},
        {10, false, true, State::Moving},
        {9.9f, true, true, State::Paused},
        {10, true, true, State::Paused},
        {10.1f, false, true, State::Moving}}},
      {"a driver never holds it", C::Car, {{20, true, true, State::Moving}, {3, true, true, State::Moving}}},
      {"far away it freezes and wakes",
       C::Character,
       {{20, false, true, State::Moving},
        {50, false, true, State::Moving},
        {50.1f, false, false, State::Paused},
        {50, false, false, State::Paused},
        {49.9f, false, true, State::Moving}}},
      {"a rider only wakes it",
       C::Bike,
       {{60, true, false, State::Paused}, {30, false, true, State::Moving}, {5, false, true, State::Moving}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Traffic t(r.controller);
    for (const Step& s : r.steps) {
      SCOPED_TRACE(s.distance);
      t.at(s.distance);
      EXPECT_FLOAT_EQ(t.ai->dis, s.distance);
      EXPECT_EQ(t.ai->_isPause, s.paused);
      EXPECT_EQ(t.ai->_isAnimating, s.animating);
      EXPECT_EQ(t.mover->state(), s.mover);
    }
  }
}

// Far from the player, a car drives on while its route still comes within 50 of the player (it
// comes round again), and freezes only when all of the route lies beyond; the route coming within
// 50 wakes it. The same strict comparisons, against the nearer of the car and its route.
TEST(TrafficCar, FarOffItDrivesOnWhileItsRouteComesWithinFiftyAndFreezesWhenNoneOfItDoes) {
  struct Step {
    const char* what;
    Vec3 look;  // from the car, which stands at the start of its route's 200 m leg
    bool animating;
    State mover;
  };
  const Step steps[] = {
      {"far from the car, 30 beside its route", {-30, 0, 100}, true, State::Moving},
      {"60 from every part of the route", {-60, 0, 100}, false, State::Paused},
      {"exactly 50 from the route", {-50, 0, 100}, false, State::Paused},
      {"just within 50 of the route", {-49.9f, 0, 100}, true, State::Moving},
      {"exactly 50 again", {-50, 0, 100}, true, State::Moving},
      {"just beyond", {-50.1f, 0, 100}, false, State::Paused},
      {"near the route's far end only", {30, 0, 230}, true, State::Moving},
  };
  Traffic t;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    t.from(s.look);
    EXPECT_NEAR(t.ai->dis, glm::length(s.look), 1e-3f) << "the car's own distance";
    EXPECT_EQ(t.ai->_isAnimating, s.animating);
    EXPECT_EQ(t.mover->state(), s.mover);
  }
}

TEST(TrafficCar, StaysHeldWhileThePlayerDrivesAndDrivesOnOnceTheGoatIsOnFootAgain) {
  Traffic t;
  t.at(20);
  t.at(5);
  ASSERT_EQ(t.mover->state(), State::Paused);
  t.gm->mGameController = eGAME_CONTROLLER::Car;
  t.at(30);
  EXPECT_EQ(t.mover->state(), State::Paused) << "held until the player is on foot again";
  t.gm->mGameController = eGAME_CONTROLLER::Character;
  t.at(30);
  EXPECT_EQ(t.mover->state(), State::Moving);
}

TEST(TrafficCar, ARamScoresOnceAndEndsTheRouteForGood) {
  Traffic t(eGAME_CONTROLLER::Car, 0);
  GlobalVariables::mGameTheme = eGAME_THEME::CITY;
  t.w.ground(0);
  t.at(20);
  GameObject& jeep = t.w.car(t.car->transform().position() + Vec3(0, 2.0f, 0), {0, -4, 0});
  ASSERT_TRUE(t.w.runUntil([&] { return t.ai->_isCollision; }, 1));
  EXPECT_EQ(t.gm->m_iCurrentScore, 25);
  EXPECT_EQ(t.mover->state(), State::Stopped);
  auto* wreck = t.car->getComponent<RigidBody>();
  ASSERT_NE(wreck, nullptr) << "a free body from now on";
  EXPECT_FALSE(wreck->isKinematic());
  // More contacts and any distance change nothing.
  jeep.getComponent<RigidBody>()->movePosition(t.car->transform().position() + Vec3(0, 2.5f, 0));
  jeep.getComponent<RigidBody>()->setVelocity({0, -4, 0});
  t.w.run(0.5f);
  t.gm->mGameController = eGAME_CONTROLLER::Character;
  for (float d : {5.0f, 30.0f, 60.0f}) t.at(d);
  EXPECT_EQ(t.gm->m_iCurrentScore, 25);
  EXPECT_EQ(t.mover->state(), State::Stopped);
}
