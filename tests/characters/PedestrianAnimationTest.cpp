// A pedestrian's animation flags and idle variation, and its freeze, resume and ragdoll release.
#include <gtest/gtest.h>

#include <set>

#include "characters/CharacterAnimator.h"
#include "characters/RagdollController.h"
#include "platform/Platform.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/WaypointPath.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "session/GlobalVariables.h"
#include "support/TestConfig.h"

namespace {

using namespace eng;

// Each call builds a fresh controller. It declares the parameters that the tests read back by
// name, and its single state has no transitions here, so the tests judge flags by parameter values
// and not by state changes.
AnimatorControllerPtr personController() {
  auto c = std::make_shared<AnimatorController>();
  c->addInt("IdleNumber").addBool("Idle").addBool("Walk").addBool("Run");
  c->addState({.name = "Stand"});
  return c;
}

/// A person on a path: animator, path mover, a tween, and a body part with a real rigid body.
struct Person {
  // The raw pointers below are borrowed from objects created through this engine, so they are
  // usable only while it lives.
  Engine e{quiet()};
  GameObject* root = nullptr;
  GameObject* look = nullptr;
  RigidBody* arm = nullptr;
  Animator* animator = nullptr;
  PathMover* mover = nullptr;
  RagdollController* ragdoll = nullptr;

  explicit Person(float lookDistance) {
    // The globals are static and outlive a test, so each person starts by resetting them.
    GlobalVariables::resetToDefaults();
    installPlatform(e);
    // The guard lasts until the constructor returns, when the path, the look-at object, the arm
    // and the root's components all exist.
    Engine::DeferAwake defer(e);
    // The route runs along +Z only, so progress shows in z alone and x stays free for the look-at
    // distance.
    e.createObject("Path").addComponent<WaypointPath>().points = {{0, 0, 0}, {0, 0, 100}};
    look = &e.createObject("CamLookAt");
    look->transform().setPosition({lookDistance, 0, 0});
    root = &e.createObject("Pedestrian");
    GameObject& part = e.createObject("Arm", root);
    part.transform().setLocalPosition({0, 1.4f, 0});
    part.addComponent<BoxCollider>();
    arm = &part.addComponent<RigidBody>();  // dynamic as built: the controller holds it
    animator = &root->addComponent<Animator>(personController());
    mover = &root->addComponent<PathMover>(PathMoverDef{.pathName = "Path", .speed = 2});
    ragdoll = &root->addComponent<RagdollController>();
  }
  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) e.tick(1 / 60.0f);
  }
  /// The look-at point stays `d` from the person, wherever the path has taken them.
  void keepLookAt(float d) { look->transform().setPosition(root->transform().position() + Vec3(d, 0, 0)); }
  float pathZ() const { return root->transform().position().z; }
  // False as soon as either part is off, so a test that needs both off has to check them one by
  // one.
  bool moving() const { return animator->enabled() && mover->enabled(); }
};

}  // namespace

// Walk clears idle and run, idle clears run, and with no flag set nothing is switched on as a
// default.
TEST(CharacterAnimator, FlagsAreMadeExclusiveWithWalkFirst) {
  struct Row {
    bool walk, idle, run;
    bool wantWalk, wantIdle, wantRun;
  };
  const Row rows[] = {
      {true, false, true, true, false, false},                                              // walk and run: walks
      {true, true, true, true, false, false},     {false, true, true, false, true, false},  // idle wins over run
      {false, false, true, false, false, true},                                             // run alone is left alone
      {false, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    Engine e(quiet());
    installPlatform(e);
    GameObject& o = e.createObject("Pedestrian");
    auto& animator = o.addComponent<Animator>(personController());
    auto& ca = o.addComponent<CharacterAnimator>();
    ca.walk = r.walk, ca.idle = r.idle, ca.run = r.run;
    e.tick(1 / 60.0f);
    SCOPED_TRACE(testing::Message() << "walk " << r.walk << " idle " << r.idle << " run " << r.run);
    // The resolved flags are expected back in the component's own fields as well as in the
    // animator's parameters.
    EXPECT_EQ(ca.walk, r.wantWalk);
    EXPECT_EQ(ca.idle, r.wantIdle);
    EXPECT_EQ(ca.run, r.wantRun);
    EXPECT_EQ(animator.getBool("Walk"), r.wantWalk);
    EXPECT_EQ(animator.getBool("Idle"), r.wantIdle);
    EXPECT_EQ(animator.getBool("Run"), r.wantRun);
  }
}

TEST(CharacterAnimator, EachPersonDrawsOneOfElevenIdles) {
  Engine e(quiet());
  installPlatform(e);
  std::vector<Animator*> animators;
  for (int i = 0; i < 40; ++i) {
    GameObject& o = e.createObject("Pedestrian");
    animators.push_back(&o.addComponent<Animator>(personController()));
    o.addComponent<CharacterAnimator>();
  }
  e.tick(1 / 60.0f);
  std::set<int> seen;
  for (Animator* a : animators) {
    const int n = a->getInteger("IdleNumber");
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 10);
    seen.insert(n);
  }
  // The set drops duplicates. Forty even draws from eleven values would give nearly 11 distinct
  // ones, so 6 leaves wide room for chance, while a number that never varies gives 1.
  EXPECT_GE(seen.size(), 6u) << "a crowd shows many idle variations";
}

TEST(RagdollController, HoldsTheBodyKinematicWhileAnimated) {
  Person p(5);
  const float y = p.arm->gameObject().transform().position().y;
  p.tick(30);
  EXPECT_TRUE(p.arm->isKinematic());
  EXPECT_NEAR(p.arm->gameObject().transform().position().y, y, 1e-4f) << "held by the animation, not by gravity";
  EXPECT_TRUE(p.ragdoll->b_ISAnimating);
}

TEST(RagdollController, FreezesBeyondFortyAndResumesWithin) {
  // The look-at point stays put during the first 20 frames while the person walks along z. The
  // distance remains under 40 until z reaches about 2.8: at z = 2 it is sqrt(39.9² + 2²), about
  // 39.95.
  Person p(39.9f);
  p.tick(10);
  EXPECT_TRUE(p.moving());
  const float z0 = p.pathZ();
  p.tick(10);
  EXPECT_GT(p.pathZ(), z0) << "39.9 from the look-at point: walks on";

  p.keepLookAt(40.1f);
  p.tick();
  EXPECT_FALSE(p.ragdoll->b_ISAnimating);
  EXPECT_FALSE(p.animator->enabled());
  EXPECT_FALSE(p.mover->enabled());
  const float frozenZ = p.pathZ();
  p.tick(30);
  EXPECT_EQ(p.pathZ(), frozenZ) << "frozen where it stood";

  // Exactly 40 changes nothing, either way.
  p.keepLookAt(40);
  // The offset is set once, and a frozen person does not drift from it, so the distance holds at
  // 40 for all five frames.
  p.tick(5);
  EXPECT_FALSE(p.moving());

  p.keepLookAt(39.9f);
  p.tick();
  EXPECT_TRUE(p.ragdoll->b_ISAnimating);
  EXPECT_TRUE(p.moving());
  p.tick(10);
  EXPECT_GT(p.pathZ(), frozenZ) << "back on its path";

  p.mover->stop();  // standing still, so the distance stays exactly 40
  p.keepLookAt(40);
  p.tick(5);
  // Only the flag and the animator are checked, since the test itself stopped the mover.
  EXPECT_TRUE(p.ragdoll->b_ISAnimating);
  EXPECT_TRUE(p.animator->enabled());
}

TEST(RagdollController, FreezingPausesTheTweenToo) {
  Person p(10);
  p.tick();
  p.mover->stop();  // only the tween moves it here
  // The tween lasts 2 seconds and the freeze comes after about 11 frames, or 0.18 seconds, so a
  // constant x cannot mean that it had already finished.
  tween::moveBy(*p.root, {5, 0, 0}, {.time = 2});
  p.tick(10);
  p.keepLookAt(60);
  p.tick();
  // Sampled after the freezing frame, so any movement within that frame does not count.
  const float x = p.root->transform().position().x;
  p.tick(20);
  EXPECT_EQ(p.root->transform().position().x, x);
  p.keepLookAt(1);
  p.tick(20);
  EXPECT_GT(p.root->transform().position().x, x);
}

TEST(RagdollController, AHitReleasesTheBodyForGood) {
  Person p(5);
  p.tick(5);
  p.ragdoll->EnableRagdoll();
  EXPECT_TRUE(p.ragdoll->_bISCollision);
  // Checked before any tick: the release has to take effect within the call.
  EXPECT_FALSE(p.arm->isKinematic());
  EXPECT_FALSE(p.moving());

  const float y = p.arm->gameObject().transform().position().y;
  p.tick(20);
  EXPECT_LT(p.arm->gameObject().transform().position().y, y - 0.1f) << "the physics world took the body over";

  // Neither near nor far changes anything any more.
  for (float d : {1.0f, 80.0f, 2.0f}) {
    // The distances 1 and 2 would resume a frozen person and 80 would freeze a walking one; going
    // from 80 to 2 also crosses the resume threshold from outside.
    p.keepLookAt(d);
    p.tick(3);
    EXPECT_FALSE(p.moving()) << d;
  }
}

TEST(RagdollController, WithoutALookAtPointThePersonKeepsMoving) {
  Person p(5);
  // The fixture's pointer is not cleared, so keepLookAt must not be called after this.
  p.e.destroy(*p.look);
  p.tick(10);
  EXPECT_TRUE(p.moving());
  EXPECT_TRUE(p.arm->isKinematic());
}
