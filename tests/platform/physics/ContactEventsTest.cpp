// Contact events: when they come within the frame, who hears them, what they carry, the rules for
// kinematic, static and trigger pairs, and colliders switched at run time (also from a handler).
#include <algorithm>

#include "PhysicsTestKit.h"

using namespace physics_test;

namespace {

// These tests put bodies and colliders into a small scene, step the physics, and check which
// contact and trigger events each side received. Recorder components keep the events they hear in
// lists, and also write to a shared trace that gives the order across objects. indexOf turns that
// trace into positions to compare. It returns the size of the trace for a missing entry, so an
// absent event counts as later than everything else. Later tests change the scene between steps or
// from inside a handler, and check that pairs neither enter twice nor go on reporting.
size_t indexOf(const std::vector<std::string>& t, const std::string& s) {
  return static_cast<size_t>(std::find(t.begin(), t.end(), s) - t.begin());
}

}  // namespace

TEST_F(PhysicsTest, ContactsComeAfterThePhysicsStepHooksAndBeforeUpdate) {
  GameObject& g = ground();
  auto& gr = g.addComponent<Recorder>("ground");
  GameObject& b = box("box", {0, 0.6f, 0});
  auto& br = b.addComponent<Recorder>("box", true);

  int frame = 0;
  // Each tick is exactly one fixed step long, and the trace is cleared before it, so when the loop
  // ends the trace holds just the frame of first contact. The limit of 50 keeps a box that never
  // lands from looping forever.
  while (br.enters.empty() && frame++ < 50) {
    trace().clear();
    e.tick(e.time().fixedDeltaTime);
  }
  ASSERT_EQ(br.enters.size(), 1u);
  ASSERT_EQ(gr.enters.size(), 1u);
  const auto& t = trace();
  EXPECT_LT(indexOf(t, "box.fixed"), indexOf(t, "box.enter:ground"));
  EXPECT_LT(indexOf(t, "ground.enter:box"), indexOf(t, "box.update"));
  EXPECT_LT(indexOf(t, "box.enter:ground"), indexOf(t, "box.update"));
  EXPECT_TRUE(br.stays.empty()) << "the first step of contact is an enter, not a stay";

  // Resting: one stay per step for each side, no second enter.
  trace().clear();
  steps(10);
  EXPECT_EQ(br.stays.size(), 10u);
  EXPECT_EQ(gr.stays.size(), 10u);
  EXPECT_EQ(br.enters.size(), 1u);
  EXPECT_LT(indexOf(trace(), "box.fixed"), indexOf(trace(), "box.stay:ground"));
  EXPECT_LT(indexOf(trace(), "box.stay:ground"), indexOf(trace(), "box.update"));
}

TEST_F(PhysicsTest, EachSideIsToldTheOtherSide) {
  GameObject& g = ground();
  g.setTag("ground");
  auto& gr = g.addComponent<Recorder>("ground");
  GameObject& b = box("box", {0, 2, 0});
  b.setTag("Crate");
  auto& br = b.addComponent<Recorder>("box");
  run(1);
  ASSERT_EQ(br.enters.size(), 1u);
  ASSERT_EQ(gr.enters.size(), 1u);
  const Collision& onBox = br.enters[0];
  const Collision& onGround = gr.enters[0];
  EXPECT_EQ(onBox.otherObject(), &g);
  EXPECT_EQ(onGround.otherObject()->tag(), "Crate");
  EXPECT_EQ(onBox.thisCollider, b.getComponent<BoxCollider>()->id());
  EXPECT_EQ(onBox.otherCollider, g.getComponent<BoxCollider>()->id());
  // Both sides describe the same pair with the roles swapped, so one side's other collider is the
  // other side's own.
  EXPECT_EQ(onGround.otherCollider, onBox.thisCollider);
  // Normals point from the other side towards this one.
  EXPECT_GT(onBox.normal.y, 0.9f);
  EXPECT_LT(onGround.normal.y, -0.9f);
  EXPECT_NEAR(onBox.point.y, 0, 0.05f);
  // The box came down at about 5 m/s: the ground sees it falling, the box sees the ground rising.
  EXPECT_LT(onGround.relativeVelocity.y, -3);
  // It is the other side's velocity less this one's: 0 - (-5) = 5 for the box, -5 - 0 = -5 for the
  // ground. The bound of 3 leaves room for the solver and the exact moment of contact.
  EXPECT_GT(onBox.relativeVelocity.y, 3);
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
  GameObject& g = ground();
  auto& gr = g.addComponent<Recorder>("ground");
  GameObject& crate = e.createObject("crate");
  crate.transform().setPosition({0, 2, 0});
  // The crate has no collider of its own, so whatever its body touches, it touches through the
  // lid.
  GameObject& lid = e.createObject("lid", &crate);
  lid.transform().setLocalPosition({0, -0.5f, 0});
  lid.addComponent<BoxCollider>(BoxColliderDef{.size = {1, 0.2f, 1}});
  crate.addComponent<RigidBody>();
  auto& lr = lid.addComponent<Recorder>("lid");
  auto& cr = crate.addComponent<Recorder>("crate");
  run(1.5f);
  ASSERT_EQ(lr.enters.size(), 1u);
  ASSERT_EQ(cr.enters.size(), 1u);
  ASSERT_EQ(gr.enters.size(), 1u);
  EXPECT_EQ(lr.enters[0].otherObject(), &g);
  EXPECT_EQ(cr.enters[0].thisCollider, lid.getComponent<BoxCollider>()->id())
      << "the body's object hears its child's contact";
  EXPECT_EQ(gr.enters[0].otherObject(), &lid) << "the other side is told the collider's own object";
  // The lid's centre is 0.5 below the crate's origin and its half height is 0.1, so the crate
  // comes to rest 0.6 above the ground.
  EXPECT_NEAR(crate.transform().position().y, 0.6f, 0.05f) << "the child's collider carries the body";
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitAndPushesNothing) {
  GameObject& zone = e.createObject("zone");
  zone.transform().setPosition({0, 5, 0});
  // The zone spans y 4 to 6. With its radius of 0.25 the ball starts to overlap when its centre is
  // at 6.25 and is clear again at 3.75.
  zone.addComponent<BoxCollider>(BoxColliderDef{.size = Vec3(2), .material = {.isTrigger = true}});
  auto& zr = zone.addComponent<Recorder>("zone");
  GameObject& ball = sphere("ball", {0, 8, 0}, 0.25f);
  auto& br = ball.addComponent<Recorder>("ball");
  run(1.5f);  // falls through the zone and on
  EXPECT_EQ(zr.triggerEnters.size(), 1u);
  EXPECT_EQ(br.triggerEnters.size(), 1u);
  EXPECT_EQ(zr.triggerExits.size(), 1u);
  EXPECT_EQ(br.triggerExits.size(), 1u);
  EXPECT_TRUE(zr.enters.empty() && br.enters.empty() && br.stays.empty());
  EXPECT_LT(ball.transform().position().y, 0) << "a trigger does not hold anything up";
  ASSERT_FALSE(br.triggerEnters.empty());
  EXPECT_EQ(br.triggerEnters[0].otherObject(), &zone);
  EXPECT_NEAR(br.triggerEnters[0].point.y, 5, 1e-3f) << "a trigger event's point is the trigger's centre";
  const auto& t = trace();
  EXPECT_LT(indexOf(t, "ball.trigger:zone"), indexOf(t, "ball.exit:zone"));
}

namespace {

enum class Kind { Static, StaticTrigger, Kinematic, KinematicTrigger, Dynamic, DynamicTrigger };

// The two flags hold for both sides alike: either a and b both hear the event or neither does.
struct RuleCase {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  Kind a, b;
  bool collision, trigger;
};

}  // namespace

class ContactRules : public PhysicsTest, public ::testing::WithParamInterface<RuleCase> {
 protected:
  GameObject& make(Kind k, const char* name, Vec3 at) {
    const bool trigger = k == Kind::StaticTrigger || k == Kind::KinematicTrigger || k == Kind::DynamicTrigger;
    GameObject& o = e.createObject(name);
    o.transform().setPosition(at);
    // The static kinds stop here: a collider without a RigidBody is what makes an object static.
    o.addComponent<BoxCollider>(BoxColliderDef{.material = {.isTrigger = trigger}});
    if (k == Kind::Kinematic || k == Kind::KinematicTrigger)
      o.addComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
    // Without gravity a dynamic body does not fall away from its partner, so the overlap set up by
    // the test is what gets judged.
    if (k == Kind::Dynamic || k == Kind::DynamicTrigger) o.addComponent<RigidBody>(RigidBodyDef{.useGravity = false});
    return o;
  }
};

TEST_P(ContactRules, WhoReportsWhat) {
  const RuleCase& c = GetParam();
  GameObject& a = make(c.a, "a", {0, 0, 0});
  GameObject& b = make(c.b, "b", {0.5f, 0.2f, 0});  // overlapping from the start
  auto& ra = a.addComponent<Recorder>("a");
  auto& rb = b.addComponent<Recorder>("b");
  steps(3);
  EXPECT_EQ(!ra.enters.empty(), c.collision);
  EXPECT_EQ(!rb.enters.empty(), c.collision);
  EXPECT_EQ(!ra.triggerEnters.empty(), c.trigger);
  EXPECT_EQ(!rb.triggerEnters.empty(), c.trigger);
}

// The rows come down to two rules. A collision needs two solid colliders and at least one dynamic
// body. A trigger event needs a trigger on one side and a body on at least one side, where a
// kinematic one is enough. So Kinematic with Static gives nothing, but making either of the two a
// trigger gives a trigger event.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactRules,
    ::testing::Values(RuleCase{"StaticStatic", Kind::Static, Kind::Static, false, false},
                      RuleCase{"StaticTriggerStatic", Kind::StaticTrigger, Kind::Static, false, false},
                      RuleCase{"StaticTriggers", Kind::StaticTrigger, Kind::StaticTrigger, false, false},
                      RuleCase{"KinematicStatic", Kind::Kinematic, Kind::Static, false, false},
                      RuleCase{"KinematicKinematic", Kind::Kinematic, Kind::Kinematic, false, false},
                      RuleCase{"DynamicStatic", Kind::Dynamic, Kind::Static, true, false},
                      RuleCase{"DynamicKinematic", Kind::Dynamic, Kind::Kinematic, true, false},
                      RuleCase{"KinematicInStaticTrigger", Kind::Kinematic, Kind::StaticTrigger, false, true},
                      RuleCase{"KinematicTriggerOnStatic", Kind::KinematicTrigger, Kind::Static, false, true},
                      RuleCase{"DynamicInStaticTrigger", Kind::Dynamic, Kind::StaticTrigger, false, true},
                      RuleCase{"DynamicTriggerOnDynamic", Kind::DynamicTrigger, Kind::Dynamic, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SwitchedOffColliderNeitherCollidesNorReports) {
  GameObject& g = ground();
  auto& gr = g.addComponent<Recorder>("ground");
  GameObject& b = box("box", {0, 0.5f, 0});
  auto& br = b.addComponent<Recorder>("box");
  steps(5);
  ASSERT_EQ(br.enters.size(), 1u);
  // Taken before the switch, as the resting box has already gathered stays that must not count
  // against it.
  const size_t stays = br.stays.size();
  b.getComponent<BoxCollider>()->setEnabled(false);
  steps(15);
  EXPECT_EQ(br.stays.size(), stays) << "no stays once switched off";
  EXPECT_EQ(gr.stays.size(), stays);
  EXPECT_LT(b.transform().position().y, 0.3f) << "with its only collider off the body falls through";
  // Back on, below the ground's top face: a fresh contact.
  b.transform().setPosition({0, 0.5f, 0});
  // The body picked up speed while falling through, and moving it does not take that away. It has
  // to start from rest to settle on the ground again.
  b.getComponent<RigidBody>()->setVelocity(Vec3(0));
  b.getComponent<BoxCollider>()->setEnabled(true);
  steps(3);
  // The landing at the start and the one after switching on: switching the collider off ended the
  // first pair, so touching again is an enter and not a stay.
  EXPECT_EQ(br.enters.size(), 2u);
}

TEST_F(PhysicsTest, SwitchingOffInsideATriggerTellsTheTriggerOnly) {
  GameObject& zone = e.createObject("zone");
  // Zone and goat both stay at the origin, where they were created, and the goat is kinematic.
  // Switching its collider off is therefore the only thing that can end the overlap.
  zone.addComponent<BoxCollider>(BoxColliderDef{.size = Vec3(4), .material = {.isTrigger = true}});
  auto& zr = zone.addComponent<Recorder>("zone");
  GameObject& goat = e.createObject("goat");
  goat.addComponent<SphereCollider>();
  goat.addComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
  auto& gr = goat.addComponent<Recorder>("goat");
  steps(2);
  ASSERT_EQ(zr.triggerEnters.size(), 1u);
  goat.getComponent<SphereCollider>()->setEnabled(false);
  steps(2);
  // The zone's collider is still on, so it must learn that the goat is gone, or anything counting
  // its visitors would be left one too high.
  EXPECT_EQ(zr.triggerExits.size(), 1u);
  EXPECT_TRUE(gr.triggerExits.empty()) << "a switched-off collider reports nothing";
}

namespace {

// Breaks a crate on the first touch: every piece gets a body, as the game's handlers do, and the
// piece that was hit is pushed. Also switches off a collider and destroys an object mid-dispatch.
struct Breaker : Component {
  // Only direct children of this object count as pieces.
  GameObject* crate = nullptr;
  // Optional: when set, it is switched off and destroyed during the first break.
  GameObject* doomed = nullptr;
  // The piece touched first, kept because the test cannot know beforehand which one the ram will
  // meet.
  GameObject* hit = nullptr;
  int breaks = 0;
  void onCollisionEnter(const Collision& c) override {
    GameObject* piece = c.otherObject();
    // The ram also touches the ground and other things, and those contacts must not break
    // anything.
    if (!piece || piece->parent() != crate) return;
    // A missing body is the sign that the crate is still whole. The loop below gives every piece
    // one, so later contacts with any of them skip this block and breaks stays at 1.
    if (!piece->getComponent<RigidBody>()) {
      ++breaks;
      hit = piece;
      for (GameObject* p : crate->children()) {
        // Adding a body here changes the very pair whose enter is being delivered: the piece was
        // static and becomes dynamic in the middle of the dispatch.
        auto& body = p->getComponent<RigidBody>() ? *p->getComponent<RigidBody>() : p->addComponent<RigidBody>();
        body.setMass(0.5f);
        body.setLinearDrag(0.2f);
        p->getComponent<BoxCollider>()->setEnabled(true);
      }
      // Comes after setMass, so the push acts on a mass of 0.5: an impulse of 3 is worth 6 m/s
      // along z.
      piece->getComponent<RigidBody>()->addForce({0, 0, 3}, ForceMode::Impulse);
      if (doomed) {
        doomed->getComponent<BoxCollider>()->setEnabled(false);
        // The object lives on until the end of the frame, so events still to be delivered in this
        // dispatch can refer to it.
        engine().destroy(*doomed);
      }
    }
  }
};

}  // namespace

TEST_F(PhysicsTest, HandlersMayAddBodiesAndSwitchCollidersWhileEventsAreDelivered) {
  ground();
  GameObject& crate = e.createObject("crate");
  crate.transform().setPosition({0, 0, 0});
  for (int i = 0; i < 3; ++i) {
    GameObject& p = e.createObject("piece" + std::to_string(i), &crate);
    // Centres at 0.25, 0.75 and 1.25 with a height of 0.5 stack the pieces without gaps from 0 to
    // 1.5.
    p.transform().setLocalPosition({0, 0.25f + 0.5f * i, 0});
    p.addComponent<BoxCollider>(BoxColliderDef{.size = {1, 0.5f, 1}});
  }
  GameObject& other = box("other", {3, 0.5f, 0});
  // Turns false once its object is destroyed, which the plain reference cannot show and after
  // which that reference must not be used.
  const ObjectRef otherRef = other;
  // At height 0.5 with radius 0.4 the ram reaches from 0.1 to 0.9, across the seam between the two
  // lower pieces, so either may be hit first.
  GameObject& ram = sphere("ram", {0, 0.5f, -3}, 0.4f, {.mass = 20});
  auto& breaker = ram.addComponent<Breaker>();
  breaker.crate = &crate;
  breaker.doomed = &other;
  steps(20);
  // Any piece would do for this, as only z is compared later and all three start at the same z.
  const Vec3 before = crate.children()[0]->transform().position();
  EXPECT_EQ(crate.children()[0]->getComponent<RigidBody>(), nullptr) << "intact until hit";
  ram.getComponent<RigidBody>()->setVelocity({0, 0, 8});
  run(2);
  EXPECT_EQ(breaker.breaks, 1) << "the pair carries on after its piece got a body: no second enter";
  for (GameObject* p : crate.children()) ASSERT_NE(p->getComponent<RigidBody>(), nullptr);
  ASSERT_NE(breaker.hit, nullptr);
  EXPECT_GT(breaker.hit->transform().position().z - before.z, 0.3f) << "the piece that was hit is loose and pushed";
  EXPECT_FALSE(otherRef) << "destroyed at the end of the frame";
}

TEST_F(PhysicsTest, SleepingPairsStayQuietAndDoNotEnterAgainOnWaking) {
  ground();
  GameObject& b = box("box", {0, 0.55f, 0});
  auto& br = b.addComponent<Recorder>("box");
  auto& body = *b.getComponent<RigidBody>();
  run(4);
  // The rest of the test means nothing unless the box really is asleep, so it stops here if not.
  ASSERT_TRUE(body.isSleeping());
  const size_t stays = br.stays.size();
  steps(10);
  EXPECT_EQ(br.stays.size(), stays) << "no stays while asleep";
  body.wakeUp();
  steps(3);
  // The pair is remembered through the sleep, so waking goes on with stays.
  EXPECT_EQ(br.enters.size(), 1u);
  EXPECT_GT(br.stays.size(), stays);
}

TEST_F(PhysicsTest, HandlersAddedOrSwappedLaterStartHearing) {
  ground();
  GameObject& b = box("box", {0, 0.5f, 0});
  steps(5);  // resting, nobody listening
  auto& first = b.addComponent<Recorder>("first");
  steps(3);
  EXPECT_EQ(first.enters.size(), 1u) << "a pair first heard counts as entering";
  EXPECT_EQ(first.stays.size(), 2u);
  // Swapped within one frame: the old one goes at the end of it, the new one hears from the next step.
  e.destroy(first);
  auto& second = b.addComponent<Recorder>("second");
  e.tick(0.01f);  // no step: the swap lands between two steps
  steps(2);
  // Both steps give stays and none is spent on an enter. The first recorder's three steps split
  // into one enter and two stays, because nobody had heard the pair before it.
  EXPECT_EQ(second.stays.size(), 2u);
}
