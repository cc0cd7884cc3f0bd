// The vehicle's collision handler, driven by real contacts: where it differs from the goat's, the
// traffic-car hit, the contact timer on debris, and the water trigger.
#include "WorldTestKit.h"
#include "session/VehicleDrivingController.h"
#include "world/TrafficCarHit.h"

using namespace world_test;

namespace {

/// A traffic car as the vehicle sees it: counts its hits.
struct FakeTrafficCar : Component, TrafficCarHit {
  // A count rather than a flag, so that a repeated hit shows up as 2 while isCarHit still answers
  // as it would for a real car.
  int hits = 0;
  bool isCarHit() const override { return hits > 0; }
  void OnCarhit() override { ++hits; }
};

}  // namespace

// The car is set down on the crate's first piece without any speed, and the piece's body is looked
// at as soon as the crate counts as collided.
TEST(CarCollision, VillageWoodenBoxBreaksAndScoresButIsNotPushed) {
  World w;
  GameplayManager& gm = w.session();
  // Has to be set before the contact, because the mass given to the pieces depends on it: 0.5 / 3,
  // about 0.167, while the car is driven.
  gm.mGameController = eGAME_CONTROLLER::Car;
  GameObject& crate = w.smashable(eOBJECT_TYPE::WOODENBOX, "WoodenBox", {0, 0, 0});
  w.car(onTopOf(crate, 0));
  ASSERT_TRUE(w.runUntil([&] { return crate.getComponent<ObjectID>()->mb_ISCollided; }, 0.5f));
  auto* p = World::piece(crate, 0).getComponent<RigidBody>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->mass(), 0.5f / 3) << "a third of the table's mass while the car is driven";
  EXPECT_NEAR(glm::length(p->velocity()), 0, 0.05f);
  EXPECT_EQ(gm.m_iCurrentScore, 5);
}

// The push runs against the car's motion with a size of its own: a car at 3 along x sends the
// piece off at -7, and one at rest gives no push. The second half checks that a traffic car takes
// its hit a single time.
TEST(CarCollision, CityStreetObjectGetsTheReversePushOfSevenAndTrafficCarsAreHitOnce) {
  struct Row {
    Vec3 carVelocity;
    float pieceVelocityX;
  };
  for (const Row& r : {Row{{3, 0, 0}, -7}, Row{{0, 0, 0}, 0}}) {
    SCOPED_TRACE(r.pieceVelocityX);
    World w;
    GlobalVariables::mGameTheme = eGAME_THEME::CITY;
    GameplayManager& gm = w.session();
    GameObject& sign = w.smashable(eOBJECT_TYPE::CITY_STREETSIGN_3, "StreetSign", {0, 0, 0});
    // Stands 4 units off with a car of its own on top, so both contacts happen in the same run.
    GameObject& van = w.smashable(eOBJECT_TYPE::NONE, "Vehicles", {4, 0, 0});
    w.car(onTopOf(sign, 0), r.carVelocity);
    w.car(onTopOf(van, 0));
    ASSERT_TRUE(w.runUntil([&] { return sign.getComponent<ObjectID>()->mb_ISCollided; }, 0.5f));
    auto* p = World::piece(sign, 0).getComponent<RigidBody>();
    EXPECT_NEAR(p->velocity().x, r.pieceVelocityX, 0.2f);
    EXPECT_FLOAT_EQ(p->mass(), 1);
    // Piece 1 is not the one under the car; its having a body at all shows that the whole sign
    // came apart.
    EXPECT_FLOAT_EQ(World::piece(sign, 1).getComponent<RigidBody>()->linearDrag(), 0.1f);
    // Five points for the sign alone, so the van's contact added nothing.
    EXPECT_EQ(gm.m_iCurrentScore, 5);
    EXPECT_TRUE(w.e.log().contains("StreetSign")) << "the tag is logged";
    EXPECT_EQ(World::piece(van, 0).getComponent<RigidBody>(), nullptr) << "vehicles are ignored";
  }

  World w;
  GlobalVariables::mGameTheme = eGAME_THEME::CITY;
  w.session();
  // The traffic car's box is 0.5 high and centred at 0, so its underside is level with this ground
  // and it does not drop when it becomes a free body.
  w.ground(-0.25f);
  GameObject& traffic = w.e.createObject("TrafficCar");
  traffic.setTag("Car");
  traffic.addComponent<BoxCollider>(BoxColliderDef{.size = {2, 0.5f, 4}});
  auto& ai = traffic.addComponent<FakeTrafficCar>();
  GameObject& jeep = w.car({0, 0.555f, 0});
  w.run(0.1f);
  EXPECT_EQ(ai.hits, 1);
  EXPECT_NE(traffic.getComponent<RigidBody>(), nullptr) << "a free body from now on";
  // Lifted clear to end the first contact; without that, setting the jeep down again would not
  // begin a new one.
  jeep.getComponent<RigidBody>()->movePosition({0, 3, 0});
  w.run(0.1f);
  // Aimed at where the traffic car is now, since as a free body it may have shifted.
  jeep.getComponent<RigidBody>()->movePosition(traffic.transform().position() + Vec3(0, 0.555f, 0));
  w.run(0.1f);
  EXPECT_EQ(ai.hits, 1) << "a second contact does nothing";
}

// The two checks lie either side of the four seconds: about 3.8 s after the break the piece is
// still solid, and at about 4.2 s its collider is off for the car and still on for the bike.
TEST(CarCollision, DebrisStopsBeingSolidAfterFourSecondsOfCarContactButNeverUnderTheBike) {
  for (eGAME_CONTROLLER controller : {eGAME_CONTROLLER::Car, eGAME_CONTROLLER::Bike}) {
    SCOPED_TRACE(static_cast<int>(controller));
    World w;
    w.session().mGameController = controller;
    w.ground(-0.1f);
    // A board of debris with the car standing on it: one continuing contact every step.
    GameObject& board = w.smashable(eOBJECT_TYPE::WOODENBOX, "WoodenBox", {0, 0, 0}, 1, {2, 0.2f, 2});
    GameObject& jeep = w.e.createObject("JeepCollider");
    // Half the board's height, half the jeep's and a gap of 0.005, so it settles onto the board
    // almost at once.
    jeep.transform().setPosition({0, 0.1f + 0.25f + 0.005f, 0});
    jeep.addComponent<BoxCollider>(BoxColliderDef{.size = {1.5f, 0.5f, 1.5f}});
    // Kept from sleeping, as a body at rest would otherwise doze off and its contact would no
    // longer be reported on each step.
    jeep.addComponent<RigidBody>(RigidBodyDef{.mass = 5, .canSleep = false});
    jeep.addComponent<CarCollisionHandler>();
    auto* col = World::piece(board, 0).getComponent<BoxCollider>();
    ASSERT_TRUE(w.runUntil([&] { return board.getComponent<ObjectID>()->mb_ISCollided; }, 0.5f));
    w.run(3.8f);
    EXPECT_TRUE(col->enabled());
    w.run(0.4f);
    EXPECT_EQ(col->enabled(), controller == eGAME_CONTROLLER::Bike);
  }
}

// Both tags are driven through in the same way, so the difference in outcome comes from the tag
// alone. Water changes the state and switches the driving off at once, while the page is checked a
// second later.
TEST(CarCollision, WaterEndsTheSessionAndStopsTheDrivingButFailZonesDoNot) {
  for (const char* tag : {"Water", "LevelFailTrigger"}) {
    SCOPED_TRACE(tag);
    const bool ends = std::string(tag) == "Water";
    World w;
    GameplayManager& gm = w.session();
    w.zone("Pond", tag, {0, 0, 3});
    GameObject& jeep = w.car({0, 0, 0});
    auto& driving = jeep.addComponent<VehicleDrivingController>();
    w.e.tick(w.e.time().fixedDeltaTime);  // the session parks the car at start
    // Undoes the parking, so it has to come after the tick that parks the car and before the speed
    // is set.
    driving.SetRigidBodyForCar(false);
    jeep.getComponent<RigidBody>()->setVelocity({0, 0, 4});
    w.run(0.6f);
    EXPECT_EQ(gm.state() == eGAME_STATE::GameOverState, ends);
    EXPECT_EQ(driving.enabled(), !ends);
    w.run(1.0f);
    EXPECT_EQ(w.timeUpPage->activeSelf(), ends);
  }
}

// The car coasts at 6 along z through pools at 2 and 6. Since the state is already GameOverState
// after the first, a second run would show only in the page coming back.
TEST(CarCollision, DrivingThroughTwoPoolsEndsTheSessionOnce) {
  World w;
  GameplayManager& gm = w.session();
  w.zone("Pool", "Water", {0, 0, 2});
  w.zone("Pool", "Water", {0, 0, 6});
  GameObject& jeep = w.car({0, 0, -1}, {0, 0, 6});
  ASSERT_TRUE(w.runUntil([&] { return gm.state() == eGAME_STATE::GameOverState; }, 1));
  w.run(1.1f);
  ASSERT_TRUE(w.timeUpPage->activeSelf());
  // The page is put away; the second pool must not run the level-fail routine again.
  w.timeUpPage->setActive(false);
  // Beyond the second pool's centre at 6, so the car has certainly been in it. The wait that
  // follows is as long as the one that brought up the page the first time.
  ASSERT_TRUE(w.runUntil([&] { return jeep.transform().position().z > 7; }, 2));
  w.run(1.1f);
  EXPECT_FALSE(w.timeUpPage->activeSelf());
  EXPECT_EQ(gm.state(), eGAME_STATE::GameOverState);
}
