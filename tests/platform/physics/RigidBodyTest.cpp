// Rigid bodies: pushes by mode and mass, drag, fast small bodies, bodies added and removed at run
// time, kinematic bodies, layers and ignored pairs, queries, joints.
#include <cmath>
#include <functional>

#include "PhysicsTestKit.h"

using namespace physics_test;

namespace {

// One row of the push table. The expected speed follows from the mode: Impulse divides the push by
// the mass, VelocityChange ignores the mass, Force also multiplies by the step, and Acceleration
// multiplies by the step alone. A push of 10 on mass 4 therefore gives 2.5, 10, 10 * 0.02 / 4 =
// 0.05 and 10 * 0.02 = 0.2.
struct PushCase {
  const char* name;
  ForceMode mode;
  float mass;
  float expectedSpeed;  // after one 0.02 s step of a push of 10
};

}  // namespace

// GoogleTest builds a new fixture for each row, so no body or velocity carries over from one case
// to the next.
class Pushes : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Pushes, ChangeVelocityByModeAndMass) {
  const PushCase& c = GetParam();
  GameObject& b = box("b", {0, 10, 0}, {.mass = c.mass, .angularDrag = 0, .useGravity = false});
  auto& body = *b.getComponent<RigidBody>();
  // The body takes a step before it is pushed, so this test covers a body already being simulated.
  // The speed is then read after exactly one more step, because Force and Acceleration would add
  // more with each further step.
  steps(1);
  body.addForce({10, 0, 0}, c.mode);
  steps(1);
  EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-3f);
}

// The lambda makes the row's name the suffix of the test's name, so the names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, Pushes,
                         ::testing::Values(PushCase{"ImpulseLight", ForceMode::Impulse, 1, 10},
                                           PushCase{"ImpulseHeavy", ForceMode::Impulse, 4, 2.5f},
                                           PushCase{"VelocityChangeLight", ForceMode::VelocityChange, 1, 10},
                                           PushCase{"VelocityChangeHeavy", ForceMode::VelocityChange, 4, 10},
                                           PushCase{"ForceHeavy", ForceMode::Force, 4, 0.05f},
                                           PushCase{"AccelerationHeavy", ForceMode::Acceleration, 4, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The push arrives before any step has run since the body was added, so it has to be kept until
// the body is simulated. An impulse of 4 on mass 2 must then show up once, as 2 m/s, neither lost
// nor doubled.
TEST_F(PhysicsTest, ImpulseOnABodyAddedThisFrameCountsOnceItIsIn) {
  GameObject& b = e.createObject("piece");
  b.addComponent<BoxCollider>();
  auto& body = b.addComponent<RigidBody>(RigidBodyDef{.mass = 2, .useGravity = false});
  body.addForce({0, 0, 4}, ForceMode::Impulse);  // before its first step, as a handler would
  steps(1);
  EXPECT_NEAR(body.velocity().z, 2, 1e-3f);
}

namespace {
struct DragCase {
  float drag;
  int steps;
};
}  // namespace

class Drag : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

// Gravity is off and the box touches nothing, so drag alone changes the two velocities. Linear and
// angular drag get the same value, which lets one factor check both.
TEST_P(Drag, ScalesVelocityByOneMinusDragTimesStepEachStep) {
  const DragCase& c = GetParam();
  GameObject& b = box("b", {0, 10, 0}, {.linearDrag = c.drag, .angularDrag = c.drag, .useGravity = false});
  auto& body = *b.getComponent<RigidBody>();
  body.setVelocity({10, 0, 0});
  body.setAngularVelocity({0, 2, 0});
  steps(c.steps);
  // Each step multiplies the velocity by 1 - drag * 0.02, floored at zero. Drag 10 over 5 steps
  // gives 0.8^5 = 0.328, so 10 m/s falls to about 3.28. Without the floor, drag 80 would give a
  // factor of -0.6 and turn the body round.
  const float f = std::pow(std::max(0.0f, 1 - c.drag * 0.02f), static_cast<float>(c.steps));
  EXPECT_NEAR(body.velocity().x, 10 * f, 1e-3f);
  EXPECT_NEAR(body.angularVelocity().y, 2 * f, 1e-3f);
}

// Drag 0 must change nothing, 50 brings the factor to zero in a single step, and 80 lies past that
// point and needs the floor.
INSTANTIATE_TEST_SUITE_P(Values, Drag,
                         ::testing::Values(DragCase{0, 10}, DragCase{0.2f, 1}, DragCase{1, 10}, DragCase{10, 5},
                                           DragCase{50, 1}, DragCase{80, 1}));

TEST_F(PhysicsTest, SmallFastSphereDoesNotTunnelThroughThinGround) {
  // The slab is only 5 cm thick, so a pebble that jumps 2.4 m a step can pass it between two
  // positions without ever overlapping it.
  ground(0, {20, 0.05f, 20});
  GameObject& s = sphere("pebble", {0, 3, 0}, 0.05f, {.mass = 0.1f});
  s.getComponent<RigidBody>()->setVelocity({0, -120, 0});  // 2.4 m per step, 48 times its size
  run(1);
  EXPECT_GT(s.transform().position().y, 0) << "it ends on the ground, not under it";

  // The same pebble without swept tests goes through: the scene shows the fault.
  GameObject& t = sphere("loose", {2, 3, 0}, 0.05f, {.mass = 0.1f, .continuousCollision = false});
  // Leaving gravity aside, its heights after each step are 3, 0.6 and -1.8, so no step ends in
  // contact with the thin slab. It starts 2 m to the side of the first pebble to keep clear of it.
  t.getComponent<RigidBody>()->setVelocity({0, -120, 0});
  run(1);
  EXPECT_LT(t.transform().position().y, -1);
}

TEST_F(PhysicsTest, StaticColliderMovedByCodeIsHitAtItsNewPlace) {
  GameObject& shelf = e.createObject("shelf");
  shelf.transform().setPosition({10, 1, 0});
  // The shelf has no rigid body, which makes its collider static. Its top is at 1 + 0.2 / 2 = 1.1,
  // so a ball of radius 0.25 comes to rest at 1.35.
  shelf.addComponent<BoxCollider>(BoxColliderDef{.size = {2, 0.2f, 2}});
  GameObject& ball = sphere("ball", {0, 3, 0}, 0.25f);
  // These steps put the shelf into the world at its old place first. Without them the later move
  // would only be its starting position and would prove nothing.
  steps(2);
  shelf.transform().setPosition({0, 1, 0});  // slid under the falling ball
  run(1.5f);
  EXPECT_NEAR(ball.transform().position().y, 1.1f + 0.25f, 0.05f);
  RaycastHit hit;
  // The ball now lies on the shelf right under the ray, so its body is left out to let the ray
  // reach the shelf.
  ASSERT_TRUE(world().raycast({0, 5, 0}, {0, -1, 0}, 10, &hit, {.ignoreBody = ball.getComponent<RigidBody>()}));
  EXPECT_EQ(hit.object.get(), &shelf);
  EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);
}

// A collider carried a little each step, as a walking character's is, keeps being found where it is:
// its broadphase box has room to move in and is refitted once the collider walks out of it.
TEST_F(PhysicsTest, StaticColliderWalkedInSmallStepsIsHitWhereItWalkedTo) {
  GameObject& walker = e.createObject("walker");
  walker.transform().setPosition({0, 1, 0});
  walker.transform().setRotation(glm::angleAxis(0.3f, Vec3(0, 1, 0)));
  walker.addComponent<BoxCollider>(BoxColliderDef{.size = {1.6f, 1, 0.6f}});
  steps(2);
  // The yaw grows from 0.3 to 1.8 radians while x goes from 0 to 3, so both the position and the
  // bounds of the box change at each step.
  for (int i = 1; i <= 150; ++i) {  // 3 m at 2 cm a step, turning as it goes
    walker.transform().setPositionAndRotation({0.02f * i, 1, 0}, glm::angleAxis(0.3f + 0.01f * i, Vec3(0, 1, 0)));
    steps(1);
    // Its leading edge, a few centimetres in.
    const Vec3 lead = walker.transform().position() + Vec3(0.2f, 0, 0);
    RaycastHit hit;
    // The ray comes down 0.2 m ahead of the centre. That is less than the box's smallest
    // half-width of 0.3, so the point lies over the walker at any yaw, and a miss means that the
    // query used an outdated place.
    ASSERT_TRUE(world().raycast(lead + Vec3(0, 4, 0), {0, -1, 0}, 10, &hit)) << "step " << i;
    EXPECT_EQ(hit.object.get(), &walker);
  }
  GameObject& ball = sphere("ball", {3, 3, 0}, 0.25f);
  run(1.5f);
  EXPECT_NEAR(ball.transform().position().y, 1.5f + 0.25f, 0.05f) << "lands on the walker";
  RaycastHit hit;
  // There is no ground in this test, so the ray can only meet something left behind. The walker,
  // now centred on x = 3, reaches at most about 0.85 m from its centre.
  EXPECT_FALSE(world().raycast({0, 5, 0}, {0, -1, 0}, 10, &hit)) << "nothing left where it started";
  // Near its far end, turned as it is now.
  const Vec3 end = walker.transform().position() + walker.transform().rotation() * Vec3(0.7f, 0, 0);
  // The point is 0.7 m along the box's own long axis, inside its half-length of 0.8 but beyond its
  // half-width of 0.3. It is hit only if the rotation was followed as well as the position, and it
  // is clear of the ball at the centre.
  ASSERT_TRUE(world().raycast(end + Vec3(0, 4, 0), {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.object.get(), &walker);
}

// The sync visits only what moved: colliders and bodies renumbered when another leaves, two
// colliders on one object, a collider carried by its parent, and a collider re-enabled after a move.
TEST_F(PhysicsTest, MovesAreSeenAfterOthersLeaveAndWhereObjectsShareColliders) {
  std::vector<GameObject*> posts;
  for (int i = 0; i < 4; ++i) {
    GameObject& p = e.createObject("post" + std::to_string(i));
    p.transform().setPosition({i * 5.0f, 1, 0});
    p.addComponent<BoxCollider>();
    posts.push_back(&p);
  }
  posts[1]->addComponent<SphereCollider>(SphereColliderDef{.radius = 0.4f});
  GameObject& rail = e.createObject("rail");
  GameObject& carried = e.createObject("carried");
  carried.setParent(&rail);
  carried.transform().setLocalPosition({0, 1, 30});
  carried.addComponent<BoxCollider>();
  GameObject& kin = box("kin", {0, 1, -20}, {.isKinematic = true});
  GameObject& other = box("other", {5, 1, -20}, {.isKinematic = true});
  steps(3);

  posts[0]->getComponent<BoxCollider>()->setEnabled(false);  // the last static takes its slot
  other.getComponent<RigidBody>()->setEnabled(false);        // and so may the body "kin"
  posts[1]->getComponent<BoxCollider>()->setEnabled(false);  // its sphere stays
  posts[3]->transform().setPosition({20, 1, 20});            // moved once before, then again
  steps(2);
  posts[3]->transform().setPosition({40, 1, 40});
  posts[1]->transform().setPosition({-40, 1, 40});
  rail.transform().setPosition({-30, 0, 0});
  kin.transform().setPosition({30, 1, -30});
  posts[2]->getComponent<BoxCollider>()->setEnabled(false);
  posts[2]->transform().setPosition({-40, 1, -40});
  posts[2]->getComponent<BoxCollider>()->setEnabled(true);
  steps(1);

  const struct {
    Vec3 at;
    const GameObject* expected;
  } cases[] = {
      {{40, 5, 40}, posts[3]}, {{-40, 5, 40}, posts[1]},  {{-30, 5, 30}, &carried},
      {{30, 5, -30}, &kin},    {{-40, 5, -40}, posts[2]}, {{15, 5, 0}, nullptr},  // where post 3 was
      {{0, 5, -20}, nullptr},                                                     // where kin was
  };
  for (const auto& c : cases) {
    RaycastHit hit;
    const bool any = world().raycast(c.at, {0, -1, 0}, 10, &hit);
    EXPECT_EQ(any ? hit.object.get() : nullptr, c.expected) << "under " << c.at.x << ", " << c.at.z;
  }
}

// A static collider moved by code wakes the sleeping bodies it leaves or reaches: a shelf slid out
// from under a box, a wall pushed into one.
TEST_F(PhysicsTest, StaticCollidersMovedByCodeWakeTheSleepingBodiesTheyLeaveOrReach) {
  struct Case {
    const char* name;
    Vec3 slabAt, slabSize, crateAt, slabTo;
    GameObject* slab = nullptr;
    GameObject* crate = nullptr;
  } cases[] = {
      {"slid out from under", {0, 0.5f, 0}, {4, 1, 4}, {0, 1.5f, 0}, {0, 0.5f, 6}},
      {"pushed into", {10, 1, -3}, {4, 2, 1}, {10, 0.5f, 0}, {10, 1, -0.8f}},
  };
  ground();
  for (Case& c : cases) {
    c.slab = &e.createObject("slab");
    c.slab->transform().setPosition(c.slabAt);
    c.slab->addComponent<BoxCollider>(BoxColliderDef{.size = c.slabSize});
    c.crate = &box("crate", c.crateAt);
  }
  run(4);
  for (const Case& c : cases) {
    ASSERT_TRUE(c.crate->getComponent<RigidBody>()->isSleeping()) << c.name;
    c.slab->transform().setPosition(c.slabTo);
  }
  const Vec3 before[] = {cases[0].crate->transform().position(), cases[1].crate->transform().position()};
  run(1);
  // Slid out from under, the crate falls; pushed into, it is pushed out of its 0.2 m overlap.
  for (int i = 0; i < 2; ++i)
    EXPECT_GT(glm::distance(cases[i].crate->transform().position(), before[i]), 0.15f) << cases[i].name;
}

TEST_F(PhysicsTest, BodyAddedLaterMakesStaticPiecesDynamicAndRemovingItMakesThemStatic) {
  ground();
  GameObject& cart = e.createObject("cart");
  cart.transform().setPosition({0, 3, 0});
  GameObject& left = e.createObject("left", &cart);
  left.transform().setLocalPosition({-1, 0, 0});
  // The pieces have colliders but neither they nor the cart has a body yet, so they are static and
  // the cart hangs at y = 3.
  left.addComponent<BoxCollider>();
  GameObject& right = e.createObject("right", &cart);
  right.transform().setLocalPosition({1, 0, 0});
  right.addComponent<BoxCollider>();
  run(0.5f);
  EXPECT_FLOAT_EQ(cart.transform().position().y, 3) << "static colliders hold still";

  // The body goes on the parent and takes over the colliders of both children. They sit at the
  // cart's own height with a half-height of 0.5, so the cart comes to rest at 0.5.
  auto& body = cart.addComponent<RigidBody>();
  run(2);
  EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f) << "both pieces now carry one body to the ground";
  EXPECT_EQ(body.colliders().size(), 2u);
  EXPECT_EQ(left.getComponent<BoxCollider>()->attachedBody(), &body);

  cart.transform().setPosition({0, 3, 0});
  e.destroy(body);
  e.tick(0.02f);  // the body goes at the end of this frame
  // Read only after the tick, because the body still exists during that frame and may fall a
  // little. From here on the height must not change at all.
  const float y = cart.transform().position().y;
  run(1);
  EXPECT_FLOAT_EQ(cart.transform().position().y, y) << "static again";
  EXPECT_EQ(left.getComponent<BoxCollider>()->attachedBody(), nullptr);
  RaycastHit hit;
  // The right piece stands at x = 1, above the ground, so the ray has to meet it first.
  EXPECT_TRUE(world().raycast({1, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.object.get(), &right) << "and still solid where it stands";
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  ground();
  GameObject& pusher = box("pusher", {-3, 0.5f, 0}, {.isKinematic = true});
  GameObject& crate = box("crate", {0, 0.5f, 0}, {.mass = 1});
  steps(5);
  for (int i = 0; i < 50; ++i) {
    // Fifty moves of 0.05 take the pusher from -3 to -0.5, which puts its front face at x = 0. The
    // crate's near face began at -0.5, so it must have been shoved about half a metre.
    pusher.transform().translate({0.05f, 0, 0}, Space::World);  // 2.5 m/s, by code
    e.tick(0.02f);
  }
  // The exact position shows that contact with the crate does not hold a kinematic body back, and
  // the next line that the body agrees with the transform.
  EXPECT_NEAR(pusher.transform().position().x, -0.5f, 1e-4f);
  EXPECT_NEAR(pusher.getComponent<RigidBody>()->position().x, -0.5f, 1e-4f);
  EXPECT_GT(crate.transform().position().x, 0.4f) << "shoved along";
}

TEST_F(PhysicsTest, MovePositionMovesAKinematicBodyAtTheNextStep) {
  GameObject& lift = box("lift", {0, 0, 0}, {.isKinematic = true});
  auto& body = *lift.getComponent<RigidBody>();
  steps(1);
  // The target is only stored here. The transform keeps its old value until a step carries the
  // move out, and then reaches the target in that single step.
  body.movePosition({0, 1, 0});
  EXPECT_FLOAT_EQ(lift.transform().position().y, 0) << "not yet";
  steps(1);
  EXPECT_FLOAT_EQ(lift.transform().position().y, 1);
  EXPECT_FLOAT_EQ(body.position().y, 1);
}

TEST_F(PhysicsTest, KinematicAndGravitySwitchAtRunTime) {
  GameObject& b = box("b", {0, 10, 0});
  auto& body = *b.getComponent<RigidBody>();
  run(0.5f);
  const float falling = b.transform().position().y;
  EXPECT_LT(falling, 9);
  body.setKinematic(true);
  run(0.5f);
  EXPECT_FLOAT_EQ(b.transform().position().y, falling) << "kinematic: held where it was";
  // The body was falling when it was made kinematic. That speed must be gone now, or the
  // weightless body would drift on. Gravity goes off before the next step, so no step pulls on it
  // in between.
  body.setKinematic(false);
  body.setUseGravity(false);
  run(0.5f);
  EXPECT_FLOAT_EQ(b.transform().position().y, falling) << "dynamic again, but weightless and at rest";
  body.setUseGravity(true);
  run(0.5f);
  EXPECT_LT(b.transform().position().y, falling - 1);
}

TEST_F(PhysicsTest, FrozenRotationIgnoresOffCentrePushes) {
  GameObject& spun = box("spun", {0, 10, 0}, {.useGravity = false});
  GameObject& held = box("held", {5, 10, 0}, {.useGravity = false, .freeze = kFreezeRotation});
  for (GameObject* o : {&spun, &held})
    o->getComponent<RigidBody>()->addForceAtPosition({0, 0, 5}, o->transform().position() + Vec3(0.5f, 0, 0),
                                                     ForceMode::Impulse);
  steps(10);
  EXPECT_GT(glm::length(spun.getComponent<RigidBody>()->angularVelocity()), 1);
  EXPECT_FLOAT_EQ(glm::length(held.getComponent<RigidBody>()->angularVelocity()), 0);
  EXPECT_GT(held.transform().position().z, 0.5f) << "the push still moves it";
}

TEST_F(PhysicsTest, IgnoredLayersAndPairsPassThrough) {
  GameObject& g = ground();
  g.setLayer(2);
  GameObject& ghost = e.createObject("ghost");
  ghost.setLayer(3);
  ghost.transform().setPosition({0, 2, 0});
  ghost.addComponent<BoxCollider>();
  ghost.addComponent<RigidBody>();
  GameObject& pal = box("pal", {3, 2, 0});
  GameObject& solid = box("solid", {-3, 2, 0});
  world().ignoreLayerCollision(2, 3);
  // This ignores one pair of colliders and not a layer. The box "solid" has no such exception, so
  // it still lands on the same ground and shows that the ground itself works.
  world().ignoreCollision(*pal.getComponent<BoxCollider>(), *g.getComponent<BoxCollider>());
  // Asked in the opposite order to the call above, since the rule holds for both directions.
  EXPECT_TRUE(world().layerCollisionIgnored(3, 2));
  run(1.5f);
  EXPECT_LT(ghost.transform().position().y, -1);
  EXPECT_LT(pal.transform().position().y, -1);
  EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f);

  // Passing false ends the exception. By now pal has fallen below the ground, so it is put back at
  // its resting height and its falling speed is cleared before the contact is tested.
  world().ignoreCollision(*pal.getComponent<BoxCollider>(), *g.getComponent<BoxCollider>(), false);
  pal.transform().setPosition({3, 0.5f, 0});
  pal.getComponent<RigidBody>()->setVelocity(Vec3(0));
  run(1);
  EXPECT_NEAR(pal.transform().position().y, 0.5f, 0.05f) << "the pair collides again";
}

TEST_F(PhysicsTest, RaycastFindsTheClosestColliderAndSkipsTriggersAndMaskedLayers) {
  GameObject& floor = ground();
  GameObject& zone = e.createObject("zone");
  zone.transform().setPosition({0, 4, 0});
  zone.addComponent<BoxCollider>(BoxColliderDef{.size = Vec3(2), .material = {.isTrigger = true}});
  GameObject& crate = box("crate", {0, 1.5f, 0}, {.isKinematic = true});
  crate.setLayer(5);
  // The crate already had its collider and body when its layer changed, so the world is told to
  // read the layer again. The masked query below depends on it.
  world().refreshLayers(crate);

  // Seen from y = 10, the zone's top at 5 is 5 m away, the crate's top at 2 is 8 m away and the
  // floor is 10 m away. Each filter removes or adds one candidate, and the nearest one left must
  // win.
  struct Case {
    QueryFilter filter;
    GameObject* expected;
    float distance;
  } cases[] = {
      {{}, &crate, 8},
      {{.hitTriggers = true}, &zone, 5},
      {{.layerMask = ~(1u << 5)}, &floor, 10},
      {{.ignoreBody = crate.getComponent<RigidBody>()}, &floor, 10},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 3 on purpose: distances must still come back in metres, not in
    // multiples of the given vector.
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -3, 0}, 50, &hit, c.filter));
    EXPECT_EQ(hit.object.get(), c.expected) << c.expected->name();
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.expected->name();
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  }
  EXPECT_EQ(RaycastHit{}.object.get(), nullptr);
  // The hit argument is left out, so the query serves as a plain yes or no.
  EXPECT_FALSE(world().raycast({0, 10, 0}, {0, 1, 0}, 50));
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 50, &hit));
  EXPECT_EQ(hit.body.get(), crate.getComponent<RigidBody>());
}

namespace {
// Used as the accept filter of the casts below. It reads the tag at the time of the query, so an
// object can enter or leave the results without moving.
bool solid(const GameObject& o) { return o.compareTag("Static"); }
}  // namespace

// A remembered cast asked again answers as a fresh cast would, whatever changed near it meanwhile.
TEST_F(PhysicsTest, RememberedSphereCastAnswersAsAFreshCastWhateverChangesNearIt) {
  ground(-5);
  GameObject& wall = e.createObject("wall");
  wall.setTag("Static");
  wall.transform().setPosition({0, 1, 6});
  wall.addComponent<BoxCollider>(BoxColliderDef{.size = {4, 4, 0.5f}});
  GameObject& pillar = e.createObject("pillar");
  pillar.setTag("Static");
  pillar.transform().setPosition({20, 1, 0});
  pillar.addComponent<BoxCollider>();
  GameObject& sheep = e.createObject("sheep");  // not scenery: the filter leaves it out
  sheep.transform().setPosition({0, 1, 8});
  sheep.addComponent<BoxCollider>();
  GameObject* crate = nullptr;
  steps(1);

  const QueryFilter filter{.accept = solid, .asOfLastStep = true};
  CastMemo memo;
  GameObject* post = nullptr;
  const struct {
    const char* change;
    std::function<void()> make;
    int stepsBefore = 1;  // steps run between the change and the look
  } changes[] = {
      {"nothing", [] {}},
      {"nothing again", [] {}},
      {"a walker the filter leaves out comes between",
       [&] {
         sheep.transform().setPosition({0, 1, 3});
       }},
      {"the wall slides nearer",
       [&] {
         wall.transform().setPosition({0, 1, 4});
       }},
      {"the wall turns", [&] { wall.transform().setRotation(glm::angleAxis(0.6f, Vec3(0, 1, 0))); }},
      {"the wall goes", [&] { wall.getComponent<BoxCollider>()->setEnabled(false); }},
      {"a pillar far off moves",
       [&] {
         pillar.transform().setPosition({30, 1, 0});
       }},
      {"the pillar comes into the path",
       [&] {
         pillar.transform().setPosition({0, 1, 7});
       }},
      {"the pillar grows",
       [&] {
         pillar.transform().setLocalScale({1, 1, 3});
       }},
      {"a scenery crate falls in front",
       [&] {
         crate = &box("crate", {0, 1, 2.5f});
         crate->setTag("Static");
       }},
      {"the crate lands", [&] { run(0.5f); }},
      {"the crate grows where it stands",
       [&] {
         crate->getComponent<BoxCollider>()->setSize({1, 1, 2});
       }},
      {"the pillar thickens where it stands",
       [&] {
         crate->getComponent<BoxCollider>()->setEnabled(false);
         pillar.getComponent<BoxCollider>()->setSize({1, 1, 2});
       }},
      {"the crate comes back", [&] { crate->getComponent<BoxCollider>()->setEnabled(true); }},
      {"the crate is destroyed", [&] { e.destroy(*crate); }},
      // The memo looks for moved colliders among those Bullet moved lately, for standing ones among
      // those it found near the path before: one that came in and then stood still must be seen.
      {"a post is set in the path",
       [&] {
         post = &e.createObject("post");
         post->setTag("Static");
         post->transform().setPosition({0, 1, 2});
         post->addComponent<BoxCollider>();
       }},
      {"nothing while the post settles", [] {}},
      {"nothing once it has settled", [] {}},
      {"the post is moved aside",
       [&] {
         post->transform().setPosition({5, 1, 2});
       }},
      {"the post comes back and stands a while before the look",
       [&] {
         post->transform().setPosition({0, 1, 2.5f});
       },
       3},
      {"the post is moved aside and stands a while",
       [&] {
         post->transform().setPosition({5, 1, 2});
       },
       3},
      {"the post comes back",
       [&] {
         post->transform().setPosition({0, 1, 2.5f});
       }},
      {"the post is no longer scenery", [&] { post->setTag("Untagged"); }},
      {"the post is scenery again", [&] { post->setTag("Static"); }},
  };
  for (const auto& c : changes) {
    c.make();
    steps(c.stepsBefore);
    RaycastHit fresh, remembered;
    const bool expected = world().sphereCast({0, 1, 0}, 0.3f, {0, 0, 1}, 12, &fresh, filter);
    const bool got = world().sphereCast({0, 1, 0}, 0.3f, {0, 0, 1}, 12, &remembered, filter, memo);
    ASSERT_EQ(got, expected) << c.change;
    if (!expected) continue;
    EXPECT_EQ(remembered.object.get(), fresh.object.get()) << c.change;
    EXPECT_FLOAT_EQ(remembered.distance, fresh.distance) << c.change;
    EXPECT_EQ(remembered.normal, fresh.normal) << c.change;
  }
}

TEST_F(PhysicsTest, OverlapSphereListsEachTouchingColliderOnce) {
  ground();
  GameObject& cart = e.createObject("cart");
  cart.transform().setPosition({0, 1, 0});
  // Each part spans 0.35 to 0.85 m from the centre along x, well inside the query sphere of radius
  // 1. Both belong to one body, yet each collider must be counted.
  for (float x : {-0.6f, 0.6f}) {
    GameObject& p = e.createObject("part", &cart);
    p.transform().setLocalPosition({x, 0, 0});
    p.addComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.5f)});
  }
  cart.addComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
  GameObject& far = box("far", {10, 1, 0}, {.isKinematic = true});
  std::vector<Collider*> found;
  // The sphere is centred at y = 1 with radius 1, so it only just touches the ground at y = 0, and
  // that touch counts too.
  EXPECT_EQ(world().overlapSphere({0, 1, 0}, 1, found), 3) << "both parts of the cart and the ground";
  EXPECT_EQ(world().overlapSphere({0, 1, 0}, 1, found, {.layerMask = 0}), 0);
  for (Collider* c : found) EXPECT_NE(&c->gameObject(), &far);
}

TEST_F(PhysicsTest, TerrainAndMeshCollidersHoldBodiesUp) {
  GameObject& hill = e.createObject("hill");
  std::vector<float> heights(5 * 5, 0.0f);
  heights[2 * 5 + 2] = 1;  // a bump in the middle (x = 2, z = 2)
  hill.addComponent<TerrainCollider>(TerrainColliderDef{.columns = 5, .rows = 5, .heights = heights});
  GameObject& ramp = e.createObject("ramp");
  ramp.transform().setPosition({10, 0, 0});
  ramp.addComponent<MeshCollider>(
      MeshColliderDef{.vertices = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, .indices = {0, 2, 1, 0, 3, 2}});
  GameObject& a = sphere("a", {2, 3, 2}, 0.2f);
  GameObject& b = sphere("b", {0.5f, 3, 3.5f}, 0.2f);
  GameObject& c = sphere("c", {10, 3, 0}, 0.2f);
  run(1.5f);
  EXPECT_NEAR(a.transform().position().y, 1.2f, 0.05f) << "on top of the bump";
  EXPECT_GT(b.transform().position().y, 0.15f);
  EXPECT_NEAR(c.transform().position().y, 0.2f, 0.05f) << "on the mesh";

  // Bad data is logged and left out; nothing else breaks.
  GameObject& bad = e.createObject("bad");
  bad.addComponent<MeshCollider>(MeshColliderDef{.vertices = {{0, 0, 0}}, .indices = {0, 1, 2}});
  steps(1);
  EXPECT_TRUE(e.log().contains("index past its vertices"));
}

// Boxes and hulls meet a height field at their corners: they must come to rest on its surface,
// asleep, as they do on a mesh of the same triangles (Bullet's own test).
TEST_F(PhysicsTest, PiecesComeToRestOnTerrainAsOnAMeshOfTheSameTriangles) {
  constexpr int kCols = 9, kRows = 9;
  constexpr float kCell = 1.5f;
  auto height = [](int col, int row) { return 0.08f * col + 0.03f * row + 0.05f * ((col * 7 + row * 3) % 4); };
  // The surface at (x, z), each cell split along the height field's diagonal.
  auto surface = [&](float x, float z) {
    const float gx = x / kCell, gz = z / kCell;
    const int i = static_cast<int>(gx), j = static_cast<int>(gz);
    const float u = gx - i, v = gz - j;
    if (u + v <= 1) return height(i, j) + u * (height(i + 1, j) - height(i, j)) + v * (height(i, j + 1) - height(i, j));
    return height(i + 1, j + 1) + (1 - u) * (height(i, j + 1) - height(i + 1, j + 1)) +
           (1 - v) * (height(i + 1, j) - height(i + 1, j + 1));
  };
  std::vector<float> heights;
  std::vector<Vec3> vertices;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c) {
      heights.push_back(height(c, r));
      vertices.push_back({c * kCell, height(c, r), r * kCell});
    }
  std::vector<uint32_t> indices;
  for (int r = 0; r + 1 < kRows; ++r)
    for (int c = 0; c + 1 < kCols; ++c) {
      const uint32_t a = r * kCols + c, b = a + 1, d = a + kCols, f = d + 1;
      indices.insert(indices.end(), {a, d, b, b, d, f});
    }
  const Vec3 meshAt{40, 0, 0};
  e.createObject("terrain").addComponent<TerrainCollider>(
      TerrainColliderDef{.columns = kCols, .rows = kRows, .heights = heights, .cellSize = Vec2(kCell)});
  GameObject& mesh = e.createObject("mesh");
  mesh.transform().setPosition(meshAt);
  mesh.addComponent<MeshCollider>(MeshColliderDef{.vertices = vertices, .indices = indices});

  const Vec3 half{0.4f, 0.15f, 0.25f};
  const std::vector<Vec3> wedge{{-0.4f, 0, -0.2f}, {0.4f, 0, -0.2f}, {-0.4f, 0, 0.2f},
                                {0.4f, 0, 0.2f},   {-0.4f, 0.3f, 0}, {0.4f, 0.3f, 0}};
  std::vector<Vec3> corners;
  for (int k = 0; k < 8; ++k)
    corners.push_back({k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z});
  struct Case {
    const char* name;
    Vec3 at, euler;
    bool hull;
  };
  const Case cases[] = {
      {"box set down", {3.1f, 0.8f, 4.2f}, {0, 20, 0}, false},
      {"box dropped on an edge", {6.3f, 1.6f, 7.4f}, {35, 10, 50}, false},
      {"hull", {8.2f, 0.9f, 3.3f}, {10, 60, 0}, true},
  };
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  for (const Case& k : cases)
    for (Vec3 offset : {Vec3(0), meshAt}) {
      GameObject& o = e.createObject(k.name);
      o.transform().setPosition(k.at + offset);
      o.transform().setEulerAngles(k.euler);
      if (k.hull)
        o.addComponent<MeshCollider>(MeshColliderDef{.vertices = wedge, .convex = true});
      else
        o.addComponent<BoxCollider>(BoxColliderDef{.size = 2.0f * half});
      o.addComponent<RigidBody>(RigidBodyDef{.mass = 2});
      if (offset == Vec3(0))
        pairs.emplace_back(&o, nullptr);
      else
        pairs.back().second = &o;
    }
  run(4);
  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Transform& onTerrain = pairs[i].first->transform();
    // The lowest point's height over the ground beneath it (a hull rests on its 4 cm rounding).
    auto lowest = [&](const Transform& t, Vec3 offset) {
      float low = 1e9f;
      for (const Vec3& p : cases[i].hull ? wedge : corners) {
        const Vec3 w = t.transformPoint(p) - offset;
        low = std::min(low, w.y - surface(w.x, w.z));
      }
      return low;
    };
    EXPECT_NEAR(lowest(onTerrain, Vec3(0)), 0, 0.05f) << "resting on the ground, not sunk into it nor above it";
    EXPECT_NEAR(lowest(onTerrain, Vec3(0)), lowest(pairs[i].second->transform(), meshAt), 0.02f) << "as on the mesh";
    EXPECT_LT(glm::length(onTerrain.position() + meshAt - pairs[i].second->transform().position()), 0.5f);
    EXPECT_TRUE(pairs[i].first->getComponent<RigidBody>()->isSleeping());
    EXPECT_TRUE(pairs[i].second->getComponent<RigidBody>()->isSleeping());
  }
}

// Capsules meet static boxes in closed form (their ends and the axis point nearest the box); a
// kinematic box keeps Bullet's own test. The same drop onto each must end the same way: lying on
// the top, not sunk into it (and on the static box asleep); and a rail under a capsule's middle, which neither end
// reaches, holds it as it does under Bullet's test.
TEST_F(PhysicsTest, CapsulesComeToRestOnStaticBoxesAsUnderBulletsOwnTest) {
  struct Case {
    const char* name;
    Vec3 boxSize;   // top at y = 0
    float y, tilt;  // the capsule's centre at the start, a lean about z in degrees
    float restY;    // where its centre ends
  };
  constexpr float kRadius = 0.07f;
  const Case cases[] = {
      {"dropped flat onto a slab", {6, 1, 6}, 0.5f, 0, kRadius},
      {"dropped leaning onto a slab", {6, 1, 6}, 0.8f, 30, kRadius},
      {"dropped across a thin rail", {0.08f, 0.08f, 6}, 0.3f, 0, kRadius},
  };
  std::vector<std::vector<GameObject*>> bones(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    for (bool staticBox : {true, false}) {
      const Vec3 at{static_cast<float>(i) * 10, 0, staticBox ? 0.0f : 20.0f};
      GameObject& box = e.createObject(std::string(k.name) + (staticBox ? " static" : " kinematic"));
      box.transform().setPosition(at - Vec3(0, k.boxSize.y / 2, 0));
      box.addComponent<BoxCollider>(BoxColliderDef{.size = k.boxSize});
      if (!staticBox) box.addComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
      GameObject& bone = e.createObject("bone");
      bone.transform().setPosition(at + Vec3(0, k.y, 0));
      bone.transform().setEulerAngles({0, 0, k.tilt});
      bone.addComponent<CapsuleCollider>(CapsuleColliderDef{.radius = kRadius, .height = 0.9f, .axis = 0});
      bone.addComponent<RigidBody>(RigidBodyDef{.mass = 3});
      bones[i].push_back(&bone);
    }
  }
  run(3);
  for (size_t i = 0; i < std::size(cases); ++i) {
    for (size_t b = 0; b < 2; ++b) {
      SCOPED_TRACE(std::string(cases[i].name) + (b == 0 ? ", static box" : ", kinematic box"));
      const Transform& t = bones[i][b]->transform();
      EXPECT_NEAR(t.position().y, cases[i].restY, 0.02f) << "on the top, not sunk into it nor above it";
      EXPECT_NEAR(t.right().y, 0, 0.05f) << "lying level";
      // (A body touching a kinematic one stays awake.)
      if (b == 0) {
        EXPECT_TRUE(bones[i][b]->getComponent<RigidBody>()->isSleeping());
      }
    }
  }
}

// A ragdoll's part keeps a roomy broadphase box (it changes only once the part has left it), so
// pairs must still come whenever the part nears something: a part dropped from high onto a thin
// rail, or thrown at a thin wall, is stopped where an ordinary body is.
TEST_F(PhysicsTest, RagdollPartsMeetThinThingsAsOrdinaryBodiesDo) {
  struct Case {
    const char* name;
    Vec3 boxSize, boxAt;  // the static obstacle
    Vec3 start, velocity;
  };
  const Case cases[] = {
      {"dropped from 4 m onto a thin rail", {0.08f, 0.08f, 6}, {0, 1, 0}, {0, 5, 0}, {0, 0, 0}},
      {"thrown at a thin wall", {0.1f, 3, 3}, {3, 1.5f, 0}, {0, 1.5f, 0}, {9, 0, 0}},
  };
  std::vector<std::pair<GameObject*, GameObject*>> parts;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    std::pair<GameObject*, GameObject*> both;
    for (bool ragdollPart : {false, true}) {
      const Vec3 lane{0, 0, static_cast<float>(i * 20 + (ragdollPart ? 10 : 0))};
      GameObject& obstacle = e.createObject(k.name);
      obstacle.transform().setPosition(k.boxAt + lane);
      obstacle.addComponent<BoxCollider>(BoxColliderDef{.size = k.boxSize});
      GameObject& part = e.createObject(ragdollPart ? "ragdoll part" : "ordinary body");
      part.transform().setPosition(k.start + lane);
      part.addComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.06f, .height = 0.6f, .axis = 0});
      auto& rb =
          part.addComponent<RigidBody>(RigidBodyDef{.mass = 3, .useGravity = i == 0, .ragdollPart = ragdollPart});
      rb.setVelocity(k.velocity);
      (ragdollPart ? both.second : both.first) = &part;
    }
    parts.push_back(both);
  }
  run(1.5f);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Vec3 ordinary = parts[i].first->transform().position();
    const Vec3 part = parts[i].second->transform().position() - Vec3(0, 0, 10);
    if (i == 0) {
      EXPECT_GT(ordinary.y, 1.0f) << "the ordinary body rests on the rail";
    } else {
      EXPECT_LT(ordinary.x, 3.0f) << "the ordinary body is stopped by the wall";
    }
    EXPECT_LT(glm::length(part - ordinary), 0.05f) << "the ragdoll part ends where the ordinary body does";
  }
}

// Pieces a smash leaves where they stood, on a height field: one that only settles sleeps well before
// Bullet's 2 s (it is still, not just slow); a plank leaning just past its tipping point (4.8°),
// which starts to turn very slowly, still falls over; one standing sunk into the ground is pushed
// out and comes to rest on its surface, not asleep in it.
TEST_F(PhysicsTest, PiecesLeftStandingSleepOnceStillAndTippingOnesStillFall) {
  e.createObject("ground").addComponent<TerrainCollider>(
      TerrainColliderDef{.columns = 9, .rows = 9, .heights = std::vector<float>(81, 0.0f), .cellSize = Vec2(2)});
  struct Case {
    const char* name;
    Vec3 size;
    float y, tilt;   // the centre's height at the start, a lean about z in degrees
    float asleepBy;  // seconds by which it must sleep
    bool liesDown;   // ends with its long side along the ground
  };
  const Case cases[] = {
      {"box set down", {0.6f, 0.4f, 0.6f}, 0.2f, 0, 1.5f, false},
      {"plank on its end, leaning", {0.1f, 1.2f, 0.3f}, 0.6f, 5.2f, 3.0f, true},
      {"box sunk into the ground", {0.6f, 0.4f, 0.6f}, 0.12f, 0, 2.5f, false},
  };
  std::vector<GameObject*> pieces;
  float x = 3;  // the field spans 0 to 16 in x and z
  for (const Case& k : cases) {
    GameObject& o = box(k.name, {x, k.y, 8}, {.mass = 2}, k.size);
    o.transform().setEulerAngles({0, 0, k.tilt});
    pieces.push_back(&o);
    x += 5;
  }
  // When each first sleeps.
  std::vector<float> asleepAt(pieces.size(), -1);
  const float dt = e.time().fixedDeltaTime;
  for (float t = dt; t < 3.5f; t += dt) {
    steps(1);
    for (size_t i = 0; i < pieces.size(); ++i)
      if (asleepAt[i] < 0 && pieces[i]->getComponent<RigidBody>()->isSleeping()) asleepAt[i] = t;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Transform& tr = pieces[i]->transform();
    EXPECT_TRUE(pieces[i]->getComponent<RigidBody>()->isSleeping());
    EXPECT_GT(asleepAt[i], 0);
    EXPECT_LE(asleepAt[i], cases[i].asleepBy);
    const float up = std::abs(tr.up().y);  // 1: standing as built, 0: on its side
    if (cases[i].liesDown) {
      EXPECT_LT(up, 0.2f) << "fell over";
      EXPECT_NEAR(tr.position().y, 0.05f, 0.03f) << "lying on its thin side, on the ground";
    } else {
      EXPECT_GT(up, 0.98f) << "stood where it was";
      EXPECT_NEAR(tr.position().y, cases[i].size.y / 2, 0.03f) << "on the ground, not in it";
    }
  }
}

TEST_F(PhysicsTest, HingeAndBallJointsHoldTheirBodiesTogether) {
  // A door on a hinge about the vertical, limited to ±30 degrees, pushed hard.
  GameObject& door = box("door", {0.5f, 5, 0}, {.useGravity = false}, {1, 2, 0.1f});
  auto& hinge = door.addComponent<Joint>(JointDef{
      .type = JointType::Hinge, .anchor = {-0.5f, 0, 0}, .axis = {0, 1, 0}, .lowerLimit = -30, .upperLimit = 30});
  // A two-link chain hanging from the world.
  GameObject& top = box("top", {5, 5, 0}, {}, {0.2f, 1, 0.2f});
  GameObject& low = box("low", {5, 4, 0}, {}, {0.2f, 1, 0.2f});
  top.addComponent<Joint>(JointDef{.anchor = {0, 0.5f, 0}, .axis = {0, 1, 0}});
  low.addComponent<Joint>(
      JointDef{.connectedBody = top.getComponent<RigidBody>(), .anchor = {0, 0.5f, 0}, .axis = {0, 1, 0}});
  steps(1);
  EXPECT_TRUE(hinge.isBuilt());
  door.getComponent<RigidBody>()->addTorque({0, 50, 0}, ForceMode::Impulse);
  low.getComponent<RigidBody>()->addForce({3, 0, 0}, ForceMode::Impulse);
  run(2);
  EXPECT_LE(std::abs(hinge.angle()), 31);
  EXPECT_NEAR(door.transform().transformPoint({-0.5f, 0, 0}).x, 0, 0.05f) << "the hinge edge stays put";
  EXPECT_NEAR(glm::length(top.transform().transformPoint({0, 0.5f, 0}) - Vec3(5, 5.5f, 0)), 0, 0.05f);
  EXPECT_NEAR(glm::length(low.transform().transformPoint({0, 0.5f, 0}) - top.transform().transformPoint({0, -0.5f, 0})),
              0, 0.05f);
}

TEST_F(PhysicsTest, KinematicRagdollFollowsItsAnimationThenGoesLimpInOnePiece) {
  // Held bones either stay in the simulation or, as the game's characters do, leave it until let go.
  for (const bool inWorld : {true, false}) {
    SCOPED_TRACE(inWorld ? "held in the world" : "held out of the world");
    for (GameObject* o : e.findAllWithTag("Untagged")) e.destroy(*o);
    steps(1);
    ground();
    // A hip with a thigh below it, each bone a body, joined by a ball joint; held kinematic.
    GameObject& hip =
        box("hip", {0, 2, 0}, {.isKinematic = true, .inWorldWhileKinematic = inWorld}, {0.4f, 0.3f, 0.3f});
    GameObject& thigh = e.createObject("thigh", &hip);
    thigh.transform().setLocalPosition({0, -0.5f, 0});
    thigh.addComponent<BoxCollider>(BoxColliderDef{.size = {0.15f, 0.6f, 0.15f}});
    auto& thighBody =
        thigh.addComponent<RigidBody>(RigidBodyDef{.isKinematic = true, .inWorldWhileKinematic = inWorld});
    auto& heard = thigh.addComponent<Recorder>("thigh");
    thigh.addComponent<Joint>(JointDef{.connectedBody = hip.getComponent<RigidBody>(),
                                       .anchor = {0, 0.3f, 0},
                                       .axis = {0, -1, 0},
                                       .swingLimit1 = 60,
                                       .swingLimit2 = 60});
    // "Animation": the hip walks along by code, the thigh swings under it.
    for (int i = 0; i < 25; ++i) {
      hip.transform().translate({0.04f, 0, 0}, Space::World);
      thigh.transform().setLocalEulerAngles({20.0f * std::sin(i * 0.3f), 0, 0});
      e.tick(0.02f);
    }
    EXPECT_NEAR(hip.transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(thighBody.position().x, thigh.transform().position().x, 1e-4f) << "the bones follow their animation";
    EXPECT_NEAR(thigh.transform().position().y, 1.5f, 0.05f);
    RaycastHit held;
    ASSERT_TRUE(world().raycast(hip.transform().position() + Vec3(0, 5, 0), {0, -1, 0}, 20, &held));
    EXPECT_EQ(held.object->name(), inWorld ? "hip" : "ground") << "out of the world, the bones touch nothing";

    // Hit: every body of the ragdoll turns dynamic.
    for (GameObject* o : {&hip, &thigh}) o->getComponent<RigidBody>()->setKinematic(false);
    hip.getComponent<RigidBody>()->addForce({0, 0, 3}, ForceMode::VelocityChange);
    run(3);
    EXPECT_LT(hip.transform().position().y, 0.5f) << "fell to the ground";
    const Vec3 socket = hip.transform().transformPoint({0, -0.2f, 0});
    const Vec3 top = thigh.transform().transformPoint({0, 0.3f, 0});
    EXPECT_LT(glm::length(socket - top), 0.1f) << "the thigh stays on the hip";
    bool landed = false;
    for (const Collision& c : heard.enters) landed = landed || (c.otherObject() && c.otherObject()->name() == "ground");
    EXPECT_TRUE(landed) << "let go, it is hit like any body";
    hip.transform().setPosition({10, 3, 0});
    steps(1);
    EXPECT_NEAR(hip.transform().position().x, 10, 0.01f) << "let go, a move by code is followed again";
  }
}

// A plain TEST with its own engine, since this case must run without the physics world that the
// other tests use. The push must neither crash nor move the object.
TEST(PhysicsWithoutWorld, ComponentsLogAndDoNothing) {
  Engine e(quiet());
  GameObject& o = e.createObject("crate");
  o.addComponent<BoxCollider>();
  auto& body = o.addComponent<RigidBody>();
  body.addForce({0, 5, 0}, ForceMode::Impulse);
  for (int i = 0; i < 5; ++i) e.tick(0.02f);
  EXPECT_EQ(o.transform().position(), Vec3(0));
  EXPECT_TRUE(e.log().contains("no physics world installed"));
}

TEST_F(PhysicsTest, ObjectScaleAppliesToShapes) {
  ground();
  GameObject& big = box("big", {0, 4, 0});
  big.transform().setLocalScale(Vec3(2));
  GameObject& ball = sphere("ball", {5, 4, 0}, 0.5f);
  ball.transform().setLocalScale(Vec3(3));
  // A flat plinth, made taller by code once the world is running.
  GameObject& plinth = e.createObject("plinth");
  plinth.transform().setPosition({-5, 0.25f, 0});
  plinth.addComponent<BoxCollider>(BoxColliderDef{.size = {2, 0.5f, 2}});
  GameObject& cup = sphere("cup", {-5, 4, 0}, 0.25f);
  steps(2);
  // Scaled after the collider is in use, so the shape has to be rebuilt. The height becomes 0.5 *
  // 4 = 2, and centred at y = 1 its top is at 2, so the cup rests at 2.25. The big box and the
  // ball were scaled before their first step and rest at 1 and 1.5.
  plinth.transform().setLocalScale({1, 4, 1});
  plinth.transform().setPosition({-5, 1, 0});
  run(2);
  EXPECT_NEAR(big.transform().position().y, 1, 0.05f);
  EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.05f);
  EXPECT_NEAR(cup.transform().position().y, 2.25f, 0.05f);
}

TEST_F(PhysicsTest, BadNumbersAreLoggedAndLeaveTheBodyAlone) {
  // A negative mass is replaced by 1 instead of being kept.
  GameObject& b = box("b", {0, 10, 0}, {.mass = -2, .useGravity = false});
  auto& body = *b.getComponent<RigidBody>();
  steps(1);
  EXPECT_FLOAT_EQ(body.mass(), 1);
  body.setVelocity({1, 0, 0});
  // Each bad call must be dropped whole, leaving the last good state in force. The velocity of 1
  // m/s then carries the box 5 * 0.02 = 0.1 m in the five steps below.
  body.addForce({NAN, 0, 0}, ForceMode::Impulse);
  body.setVelocity({0, INFINITY, 0});
  body.setMass(0);
  box("b", {3, 10, 0}).addComponent<RigidBody>();  // a second body on one object
  steps(5);
  EXPECT_NEAR(body.velocity().x, 1, 1e-5f);
  EXPECT_NEAR(b.transform().position().x, 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(body.mass(), 1);
  for (const char* line : {"not a finite vector", "mass must be above 0", "already has a rigid body"})
    EXPECT_TRUE(e.log().contains(line)) << line;
}

TEST_F(PhysicsTest, ColliderMovedWithinItsBodyCountsOnceTheShapeIsRefreshed) {
  ground();
  GameObject& cart = e.createObject("cart");
  cart.transform().setPosition({0, 2, 0});
  GameObject& leg = e.createObject("leg", &cart);
  leg.addComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.5f)});
  auto& body = cart.addComponent<RigidBody>(RigidBodyDef{.freeze = kFreezeRotation});
  run(1.5f);
  EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.05f);
  leg.transform().setLocalPosition({0, 1, 0});  // the leg moves up within the cart
  run(0.5f);
  EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.05f) << "not seen yet: the shape is as it was built";
  body.refreshShape();
  run(1.5f);
  EXPECT_NEAR(cart.transform().position().y, -0.75f, 0.05f)
      << "the leg rests on the ground, the cart's origin below it";
}
