// The goat's collision handler, driven by real contacts: a floating goat touching a piece of a
// smashable object (or a zone) in the physics world.
#include <cmath>

#include "WorldTestKit.h"
#include "characters/EnemyGoatCharacter.h"
#include "characters/SheepController.h"
#include "platform/anim/Animator.h"
#include "world/HumoidCollision.h"

using namespace world_test;

// The goat starts above piece 0 of a three-piece crate. The first contact must break the whole
// object; the second, on piece 2, must only move what it touches. The score and the queue length
// are read after each contact, and equal numbers both times show that the break ran once.
TEST(GoatCollision, FirstContactBreaksQueuesLightsAndScoresOnceLaterContactsOnlyPush) {
  World w;
  GameplayManager& gm = w.session();
  ObjectsHandler& q = w.queue();
  w.ground(-0.25f);
  GameObject& crate = w.smashable(eOBJECT_TYPE::WOODENBOX, "WoodenBox", {0, 0, 0}, 3);
  auto& id = *crate.getComponent<ObjectID>();
  GameObject& goat = w.goat(onTopOf(crate, 0));

  // ASSERT and not EXPECT, because each check below reads something the break creates, and without
  // a contact they would fail for the wrong reason.
  ASSERT_TRUE(w.runUntil([&] { return id.mb_ISCollided; }));
  EXPECT_TRUE(w.e.log().contains(" COL >>Piece0"));
  // The untouched pieces 1 and 2 must get a body as well, with the 0.5 kg that the mass table
  // gives a WOODENBOX.
  for (int i = 0; i < 3; ++i) {
    auto* body = World::piece(crate, i).getComponent<RigidBody>();
    ASSERT_NE(body, nullptr) << "piece " << i;
    EXPECT_FLOAT_EQ(body->mass(), 0.5f);
  }
  EXPECT_TRUE(id.mg_Particle->activeSelf());
  // One entry for three pieces: the parent object is queued, not its parts.
  EXPECT_EQ(q.queueLength(), 1u);
  EXPECT_EQ(gm.m_iCurrentScore, 5);

  // Another piece of the same, already broken object: pushed, not scored, not queued again, and
  // no piece's mass or collider is touched (the car's contact timer may have switched some off).
  id.mg_Particle->setActive(false);
  // A mass of 3 and a disabled collider serve as markers. Had the second contact run the break
  // again, piece 0 would be back at the table's 0.5 kg.
  World::piece(crate, 0).getComponent<RigidBody>()->setMass(3);
  World::piece(crate, 1).getComponent<BoxCollider>()->setEnabled(false);
  GameObject& third = World::piece(crate, 2);
  // The push on a wooden box adds the goat's velocity to up, so speed left over from the first
  // contact would change the size of the second push.
  goat.getComponent<RigidBody>()->setVelocity(Vec3(0));
  goat.getComponent<RigidBody>()->movePosition(onTopOf(crate, 2));
  // With the goat at rest the push is up × 2 on 0.5 kg, which is 4 m/s. The threshold of 3 lies
  // below that, leaving room for what the contact and later steps take away.
  ASSERT_TRUE(w.runUntil([&] { return third.getComponent<RigidBody>()->velocity().y > 3; }, 0.5f));
  EXPECT_EQ(gm.m_iCurrentScore, 5);
  EXPECT_EQ(q.queueLength(), 1u);
  EXPECT_TRUE(id.mg_Particle->activeSelf()) << "the effect is switched on at every contact";
  EXPECT_FLOAT_EQ(World::piece(crate, 0).getComponent<RigidBody>()->mass(), 3);
  EXPECT_FALSE(World::piece(crate, 1).getComponent<BoxCollider>()->enabled());
}

// One object per row stands in a shared world, each with its own goat above piece 0. The rows
// differ in tag, and the last one pairs a known kind with an unknown tag to show that the tag
// picks the case.
TEST(GoatCollision, CasesByTagFromAGoatAtRest) {
  // At rest the reverse push is zero, the fixed lifts are not. The touched piece's velocity right
  // after the contact is impulse / mass; its mass comes from the mass table (×10 for a pumpkin).
  struct Row {
    eOBJECT_TYPE kind;
    const char* tag;
    // Expected masses of piece 0, which the goat touches, and piece 1, which it does not. They
    // differ only for the pumpkin, 10 against 1, because the factor of ten goes to the touched
    // piece alone.
    float massP, massOther;  // 0: not broken
    // Expected upward speed of piece 0 in m/s, impulse divided by mass. A barrel gets 0.5 × 2.5 =
    // 1.25 on 0.25 kg, so 5; a pot gets the same 1.25 on 0.5 kg, so 2.5.
    float liftY;
    float dragP;
  };
  // The plants share the same sum with other masses: an upward impulse of 2.5 gives the cabbage
  // 2.5 m/s at 1 kg and the red flower 0.625 m/s at 4 kg, while grapes reach 0.75 m/s at 2 kg from
  // an impulse of 1.5.
  const Row rows[] = {
      {eOBJECT_TYPE::WOODENBOX, "WoodenBox", 0.5f, 0.5f, 4, 0.5f},  // (up + v) × 2
      {eOBJECT_TYPE::BARREL, "Barrel", 0.25f, 0.25f, 5, 0.2f},      // up × 0.5 × 2.5
      {eOBJECT_TYPE::POT, "Pot", 0.5f, 0.5f, 2.5f, 0.2f},
      {eOBJECT_TYPE::WOODEN_BUCKET, "WoodenBucket", 0.5f, 0.5f, 2.5f, 0.2f},  // broken like a barrel
      {eOBJECT_TYPE::PUMPKIN, "Pumpkin", 10, 1, 0.25f, 0.5f},                 // (up + forward) × 2.5 on 10 kg
      {eOBJECT_TYPE::CABBAGE, "Cabbage", 1, 1, 2.5f, 0.5f},
      {eOBJECT_TYPE::REDFLOWER, "RedFlower", 4, 4, 0.625f, 0.5f},
      {eOBJECT_TYPE::GRAPES, "Grapes", 2, 2, 0.75f, 0.5f},
      {eOBJECT_TYPE::SUNFLOWER, "Sunflower", 1, 1, 2.5f, 0.5f},
      {eOBJECT_TYPE::APPLE_FRUIT_BOX, "FruitBox", 1.25f, 1.25f, 0, 0.2f},  // reverse pushes: nothing
      {eOBJECT_TYPE::FRUIT_SHOP, "FruitShop", 0.5f, 0.5f, 0, 0.2f},
      {eOBJECT_TYPE::CART, "Cart", 5, 5, 0, 0.2f},
      {eOBJECT_TYPE::CART_WHEEL, "Wheel", 3, 3, 0, 0.2f},
      {eOBJECT_TYPE::BANANA_TREE, "BananaTree", 5, 5, 0, 0.2f},
      {eOBJECT_TYPE::FENCE, "Fence", 2, 2, 0, 0.2f},
      {eOBJECT_TYPE::WOOD, "Wood", 2, 2, 0, 0.2f},
      {eOBJECT_TYPE::WOODENBOX, "Crate", 0, 0, 0, 0},  // a tag no case knows
  };
  World w;
  w.session();
  std::vector<GameObject*> objects;
  for (size_t i = 0; i < std::size(rows); ++i) {
    // Four metres between neighbours keep each goat on its own object, so that one row's push does
    // not reach the next.
    GameObject& o = w.smashable(rows[i].kind, rows[i].tag, {i * 4.0f, 0, 0});
    objects.push_back(&o);
    w.goat(onTopOf(o, 0));
  }
  // The speed has to be caught in the first frame in which the piece has a body, since later steps
  // can change it. The seen flags keep the first sample from being overwritten.
  std::vector<Vec3> velocity(std::size(rows), Vec3(0));
  std::vector<bool> seen(std::size(rows), false);
  for (int frame = 0; frame < 5; ++frame) {
    w.e.tick(w.e.time().fixedDeltaTime);
    for (size_t i = 0; i < std::size(rows); ++i)
      if (!seen[i])
        if (auto* b = World::piece(*objects[i], 0).getComponent<RigidBody>())
          velocity[i] = b->velocity(), seen[i] = true;
  }
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.tag);
    auto* p = World::piece(*objects[i], 0).getComponent<RigidBody>();
    auto* other = World::piece(*objects[i], 1).getComponent<RigidBody>();
    // The unknown tag must leave the object whole: no body on the piece and the collided flag
    // still clear, even though its kind is WOODENBOX.
    if (r.massP == 0) {
      EXPECT_EQ(p, nullptr);
      EXPECT_FALSE(objects[i]->getComponent<ObjectID>()->mb_ISCollided);
      continue;
    }
    ASSERT_NE(p, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FLOAT_EQ(p->mass(), r.massP);
    EXPECT_FLOAT_EQ(other->mass(), r.massOther);
    // The margin of 0.05 m/s covers what a single step may change. Sideways speed is checked on x
    // only, since the pumpkin's push also has a forward part.
    EXPECT_NEAR(velocity[i].y, r.liftY, 0.05f);
    EXPECT_NEAR(std::abs(velocity[i].x), 0, 0.05f);
    EXPECT_FLOAT_EQ(p->linearDrag(), r.dragP);
  }
}

// The goat moves along +x at 3 m/s, so the push must point along −x. Only the direction of the
// velocity counts: the expected speed is 2 / 0.5 = 4 m/s, where a push scaled by the goat's speed
// would give 12.
TEST(GoatCollision, ReversePushGoesAgainstTheGoatsVelocity) {
  World w;
  w.session();
  GameObject& shop = w.smashable(eOBJECT_TYPE::FRUIT_SHOP, "FruitShop", {0, 0, 0});
  w.goat(onTopOf(shop, 0), {3, 0, 0});
  ASSERT_TRUE(w.runUntil([&] { return shop.getComponent<ObjectID>()->mb_ISCollided; }, 0.5f));
  // −x̂ × 2 on a 0.5 kg piece.
  const Vec3 v = World::piece(shop, 0).getComponent<RigidBody>()->velocity();
  EXPECT_NEAR(v.x, -4, 0.1f);
}

// The touched piece goes on a timer while its sibling stays, so both are held by reference and can
// still be asked about after a removal.
TEST(GoatCollision, CoinBoxPieceIsGoneTwoSecondsAfterTheFirstTouch) {
  World w;
  GameplayManager& gm = w.session();
  w.ground(-0.25f);
  GameObject& box = w.smashable(eOBJECT_TYPE::COIN_BOX, "CoinBox", {0, 0, 0});
  ObjectRef touched = World::piece(box, 0), sibling = World::piece(box, 1);
  w.goat(onTopOf(box, 0));
  ASSERT_TRUE(w.runUntil([&] { return box.getComponent<ObjectID>()->mb_ISCollided; }, 0.5f));
  // The award for a coin box is not one fixed number, so the test accepts the range from 20 to
  // 190.
  EXPECT_GE(gm.m_iCurrentScore, 20);
  EXPECT_LE(gm.m_iCurrentScore, 190);
  // The two runs bracket the delay: the piece must still be there 1.9 s after the touch and be
  // gone at 2.1 s.
  w.run(1.9f);
  EXPECT_TRUE(touched);
  w.run(0.2f);
  EXPECT_FALSE(touched);
  EXPECT_TRUE(sibling);
}

// Each row drives a goat into a zone. Water and the fail trigger end the session for the Character
// controller, neither does so for the vehicle tried with it, and Grass shows that a harmless tag
// does nothing even on foot.
TEST(GoatCollision, FatalZonesEndTheSessionOnlyOnFoot) {
  struct Row {
    const char* tag;
    eGAME_CONTROLLER controller;
    bool ends;
  };
  const Row rows[] = {
      {"Water", eGAME_CONTROLLER::Character, true},  {"LevelFailTrigger", eGAME_CONTROLLER::Character, true},
      {"Water", eGAME_CONTROLLER::Car, false},       {"LevelFailTrigger", eGAME_CONTROLLER::Bike, false},
      {"Grass", eGAME_CONTROLLER::Character, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.tag) + " controller " + std::to_string(static_cast<int>(r.controller)));
    // A fresh world per row, so that a session ended by one row cannot carry over into the next.
    World w;
    GameplayManager& gm = w.session();
    gm.mGameController = r.controller;
    w.zone("Pond", r.tag, {0, 0, 3});
    // At 4 m/s towards +z the goat covers about 2.4 m in the 0.6 s run below, enough to reach the
    // zone centred 3 m away.
    GameObject& goat = w.goat({0, 0, 0}, {0, 0, 4}, true);
    auto* controller = goat.getComponent<CharacterController>();
    w.run(0.6f);
    EXPECT_EQ(gm.state() == eGAME_STATE::GameOverState, r.ends);
    EXPECT_EQ(controller->enabled(), !r.ends);
    // The page must still be hidden here in the fatal rows too, since less than 1 s has passed
    // since the contact. After another full second the delay is over wherever in the first 0.6 s
    // the contact fell.
    EXPECT_FALSE(w.timeUpPage->activeSelf());
    w.run(1.0f);
    EXPECT_EQ(w.timeUpPage->activeSelf(), r.ends) << "the time-up page follows 1 s later";
  }
}

// Four actors, each with a goat of its own, cover the tags that are not smashable objects. The
// statue shares the Character tag with the walker, so the missing Animator is what spares it.
TEST(GoatCollision, AnimalsCollapseWithoutScoringAndPedestriansAreKnockedDown) {
  World w;
  GameplayManager& gm = w.session();
  // The actor's box reaches up to 0.25 and the goat's centre starts at 0.555, just above it. The
  // caller adds the remaining components afterwards, which is in time because nothing ticks before
  // the first run.
  auto actor = [&](const char* name, const char* tag, float x) -> GameObject& {
    GameObject& o = w.e.createObject(name);
    o.setTag(tag);
    o.transform().setPosition({x, 0, 0});
    o.addComponent<BoxCollider>(BoxColliderDef{.size = {0.5f, 0.5f, 0.5f}});
    w.goat({x, 0.555f, 0});
    return o;
  };
  GameObject& sheep = actor("Sheep", "EnemySheep", 0);
  auto& sheepCtl = sheep.addComponent<SheepController>();
  GameObject& rival = actor("RivalGoat", "EnemyGoat", 4);
  auto& rivalCtl = rival.addComponent<EnemyGoatCharacter>();
  GameObject& walker = actor("Walker", "Character", 8);
  auto& animator = walker.addComponent<Animator>();
  walker.addComponent<HumoidCollision>();
  GameObject& statue = actor("Statue", "Character", 12);  // no animator: not a pedestrian
  statue.addComponent<HumoidCollision>();
  // The walker is destroyed during the test, so its survival is asked through a reference object;
  // the plain C++ reference must not be used after that.
  ObjectRef walkerRef = walker, statueRef = statue;

  w.run(0.1f);
  EXPECT_TRUE(sheepCtl.mb_IsCollided);
  EXPECT_TRUE(rivalCtl.mb_IsCollided);
  EXPECT_FALSE(animator.enabled());
  EXPECT_FALSE(walker.getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(statue.getComponent<BoxCollider>()->enabled());
  // 20 points are one human hit. Neither animal adds to it, and neither does the statue.
  EXPECT_EQ(gm.m_iCurrentScore, 20) << "only the pedestrian scores";
  w.run(5.0f);
  EXPECT_FALSE(walkerRef) << "the pedestrian is removed 5 s later";
  EXPECT_TRUE(statueRef);
}

// The three objects have the same kind and differ only in tag, so any difference in the outcome
// comes from the tag.
TEST(GoatCollision, CityLiftsStreetObjectsIgnoresGeometryAndOnlyLogsTrafficCars) {
  World w;
  // The theme is set before session(), so that the session already starts in the city.
  GlobalVariables::mGameTheme = eGAME_THEME::CITY;
  GameplayManager& gm = w.session();
  GameObject& sign = w.smashable(eOBJECT_TYPE::CITY_MAILBOX, "MailBox", {0, 0, 0});
  GameObject& wall = w.smashable(eOBJECT_TYPE::CITY_MAILBOX, "Static", {4, 0, 0});
  GameObject& traffic = w.smashable(eOBJECT_TYPE::CITY_MAILBOX, "Car", {8, 0, 0});
  for (GameObject* o : {&sign, &wall, &traffic}) w.goat(onTopOf(*o, 0));
  // The wait looks at the sign alone. The other two goats start in the same position over like
  // objects, so their contacts are due at the same time and the checks on them are not made too
  // early.
  ASSERT_TRUE(w.runUntil([&] { return sign.getComponent<ObjectID>()->mb_ISCollided; }, 0.5f));
  auto* p = World::piece(sign, 0).getComponent<RigidBody>();
  auto* other = World::piece(sign, 1).getComponent<RigidBody>();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_FLOAT_EQ(p->mass(), 1);
  EXPECT_FLOAT_EQ(other->linearDrag(), 0.1f);
  // An impulse of 1.5 on 1 kg gives 1.5 m/s; the looser bound of 1 allows for what is lost by the
  // time of reading.
  EXPECT_GT(p->velocity().y, 1.0f) << "lifted by up × 1.5";
  EXPECT_EQ(gm.m_iCurrentScore, 15);
  EXPECT_EQ(World::piece(wall, 0).getComponent<RigidBody>(), nullptr);
  EXPECT_EQ(World::piece(traffic, 0).getComponent<RigidBody>(), nullptr);
  // The log line proves that the goat did touch the traffic car, so the missing body above is not
  // just a missed contact.
  EXPECT_TRUE(w.e.log().contains("Car Collided"));
}
