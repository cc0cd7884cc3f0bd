// The identity of a smashable object: the mass table by kind and by what the player controls, and
// when the contact timer runs.
#include "WorldTestKit.h"

using namespace world_test;

// The table holds for the Character and Bike controllers, and the car divides it by three: a cart
// weighs 5 kg on foot and about 1.67 kg for the car. The last row casts 99, which no named kind
// here covers, to check the fallback of 1.
TEST(ObjectID, MassTableByKindAndController) {
  using T = eOBJECT_TYPE;
  struct Row {
    T kind;
    float mass;
  };
  const Row rows[] = {
      {T::NONE, 1},
      {T::WOODENBOX, 0.5f},
      {T::APPLE_FRUIT_BOX, 1.25f},
      {T::WATERMELON_BOX, 1.25f},
      {T::MANGO_BOX, 1.25f},
      {T::CART, 5},
      {T::CART_WHEEL, 3},
      {T::BANANA_TREE, 5},
      {T::FENCE, 2},
      {T::GRAPES, 2},
      {T::PUMPKIN, 1},
      {T::CABBAGE, 1},
      {T::SUNFLOWER, 1},
      {T::REDFLOWER, 4},
      {T::WOOD, 2},
      {T::POT, 0.5f},
      {T::FRUIT_SHOP, 0.5f},
      {T::BARREL, 0.25f},
      {T::WOODEN_BUCKET, 0.5f},
      {T::WOODEN_BOX_1, 0.25f},
      {T::WOODEN_BOX_2, 0.25f},
      {T::WOODEN_BOX_3, 0.25f},
      {T::COIN_BOX, 1},
      {T::CITY_MAILBOX, 1},
      {T::CITY_TRAFFICLIGHT, 1},
      {static_cast<T>(99), 1},
  };
  World w;
  GameplayManager& gm = w.session();
  // One object serves all rows. Its kind and the controller change between calls, so the mass must
  // be worked out anew at each call and not remembered.
  auto& id = w.e.createObject("Object").addComponent<ObjectID>();
  for (const Row& r : rows) {
    SCOPED_TRACE(objectTypeName(r.kind));
    id.mObjectType = r.kind;
    for (auto [controller, divisor] :
         {std::pair{eGAME_CONTROLLER::Character, 1.0f}, std::pair{eGAME_CONTROLLER::Bike, 1.0f},
          std::pair{eGAME_CONTROLLER::Car, 3.0f}}) {
      gm.mGameController = controller;
      EXPECT_FLOAT_EQ(id.getMassBasedOnObjectType(), r.mass / divisor);
    }
  }
}

// The first row meets both conditions, scored and car; each other row breaks one of them and must
// keep the timer at zero and the colliders on.
TEST(ObjectID, ContactTimerRunsOnlyOnAScoredObjectWhileTheCarIsDriven) {
  struct Row {
    bool scored;
    eGAME_CONTROLLER controller;
    bool runs;
  };
  for (const Row& r : {Row{true, eGAME_CONTROLLER::Car, true}, Row{false, eGAME_CONTROLLER::Car, false},
                       Row{true, eGAME_CONTROLLER::Bike, false}, Row{true, eGAME_CONTROLLER::Character, false}}) {
    SCOPED_TRACE(static_cast<int>(r.controller) * 10 + r.scored);
    World w;
    w.session().mGameController = r.controller;
    GameObject& o = w.smashable(eOBJECT_TYPE::FENCE, "Fence", {0, 0, 0});
    auto& id = *o.getComponent<ObjectID>();
    id.mb_ISCollided = r.scored;
    // One tick sets the frame time to 0.02 s. The direct calls that follow add that same step each
    // time without advancing the engine.
    w.e.tick(0.02f);
    // 190 steps make 3.8 s, just short of the 4 s limit, so the collider must still be on.
    for (int i = 0; i < 190; ++i) id.CustomUpdateUpdate();
    EXPECT_NEAR(id.contactTime(), r.runs ? 190 * 0.02f : 0, 1e-3f);
    EXPECT_TRUE(World::piece(o, 0).getComponent<BoxCollider>()->enabled());
    // About ten more steps reach 4 s; twelve leave room for rounding in the sum. The loop stops as
    // soon as the timer is back at zero, so it does not start counting a second time.
    for (int i = 0; i < 12 && id.contactTime() > 0; ++i) id.CustomUpdateUpdate();  // 4 s reached
    EXPECT_EQ(World::piece(o, 0).getComponent<BoxCollider>()->enabled(), !r.runs);
    EXPECT_EQ(World::piece(o, 1).getComponent<BoxCollider>()->enabled(), !r.runs);
    EXPECT_EQ(id.contactTime(), 0);
    id.CustomUpdateUpdate();
    // Asking for the mass is part of a break and must leave the timer at zero, even straight after
    // an update.
    id.getMassBasedOnObjectType();
    EXPECT_EQ(id.contactTime(), 0) << "a break restarts the timer";
  }
}
