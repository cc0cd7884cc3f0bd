// Sheep and rival goats: held ragdolls, the hit, the sheep's removal, the rival goat's idle cycle,
// and the route walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/AnimalBackAndForthMovement.h"
#include "characters/EnemyGoatCharacter.h"
#include "characters/SheepController.h"
#include "platform/Platform.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "session/GlobalVariables.h"
#include "support/TestConfig.h"

namespace {

using namespace eng;

// Builds small animals out of colliders, bones and clips, ticks a real engine by hand and checks
// what the sheep, the rival goat and the route walker do. sheep() and rival() both go through
// build() and then wire up the controller under test; a test calls one of them, ticks so the bones
// are held, hits the animal, and reads held(), released() and the current clip. The route tests
// need no body, so they set up a bare engine and the walker alone.
AnimationClipPtr clip(const std::string& name, float length) {
  auto c = AnimationClip::make(name, {.length = length});
  c->euler("Tail", 0, {0, 0, 0}).euler("Tail", length, {0, 30, 0});
  return c;
}

/// An animal as the content builds one: the collider the player touches on the tagged root, and
/// bone bodies below it (2 kg and 1 kg), free to fall once released.
struct Animal {
  Engine e{quiet()};
  GameObject* root = nullptr;
  BoxCollider* box = nullptr;
  RigidBody* bones[2] = {};
  Animation* anim = nullptr;

  Animal() {
    GlobalVariables::resetToDefaults();
    installPlatform(e);
  }
  void build(const std::vector<AnimationClipPtr>& clips) {
    root = &e.createObject("Animal");
    root->transform().setPosition({0, 2, 0});
    GameObject& body = e.createObject("Body", root);
    body.addComponent<BoxCollider>();
    bones[0] = &body.addComponent<RigidBody>(RigidBodyDef{.mass = 2});
    GameObject& leg = e.createObject("Leg", &body);
    // The root stands at 2 and Body adds no offset, so the leg starts at 2 - 0.8 = 1.2, the height
    // a held leg must keep.
    leg.transform().setLocalPosition({0, -0.8f, 0});
    leg.addComponent<SphereCollider>(SphereColliderDef{.radius = 0.2f});
    bones[1] = &leg.addComponent<RigidBody>(RigidBodyDef{.mass = 1});
    e.createObject("Tail", &body).transform().setLocalPosition({0, 0, -0.6f});
    box = &root->addComponent<BoxCollider>(BoxColliderDef{.size = {1.4f, 2.4f, 1.4f}});
    anim = &root->addComponent<Animation>(AnimationDef{.clips = clips});
  }
  SheepController& sheep() {
    // The guard holds back the components' awakening until the function returns, so the controller
    // finds its animation and collider already assigned.
    Engine::DeferAwake defer(e);
    build({clip("Walk", 1), clip("Death", 1), clip("Idle", 2)});
    GameObject& far = e.createObject("Waypoint");
    far.transform().setPosition({0, 2, 50});
    auto& walk = root->addComponent<AnimalBackAndForthMovement>();
    walk.waypoint = {far};
    walk.speed = 2;
    auto& s = root->addComponent<SheepController>();
    s.Sheep_Animation = anim;
    s._boxCollider = box;
    return s;
  }
  // Each clip gets the same length and speed, so the timing of the cycle does not depend on which
  // clip is drawn.
  EnemyGoatCharacter& rival(float clipLength = 1, float speed = 1) {
    Engine::DeferAwake defer(e);
    build({clip("Idle1", clipLength), clip("Idle2", clipLength), clip("Idle3", clipLength), clip("Idle4", clipLength),
           clip("Idle5", clipLength), clip("Eat", clipLength), clip("Roar", clipLength)});
    auto& g = root->addComponent<EnemyGoatCharacter>();
    g.m_Animation = anim;
    g._boxCollider = box;
    g.mf_Idle1Speed = g.mf_Idle2Speed = g.mf_Idle3Speed = g.mf_Idle4Speed = g.mf_Idle5Speed = speed;
    g.mf_EatSpeed = g.mf_RoarSpeed = speed;
    return g;
  }
  void tick(int frames = 1, float dt = 1 / 60.0f) {
    for (int i = 0; i < frames; ++i) e.tick(dt);
  }
  // Not the opposite of released(): with one bone held and the other free both return false, so a
  // ragdoll let go by halves fails either check.
  bool held() const { return bones[0]->isKinematic() && bones[1]->isKinematic(); }
  bool released() const { return !bones[0]->isKinematic() && !bones[1]->isKinematic(); }
};

}  // namespace

TEST(Sheep, WalksWithItsRagdollHeld) {
  Animal a;
  a.sheep();
  a.tick(20);
  EXPECT_EQ(a.anim->currentClip(), "Walk");
  EXPECT_FLOAT_EQ(a.anim->state("Walk")->speed, 0.8f);
  EXPECT_TRUE(a.held());
  EXPECT_GT(a.root->transform().position().z, 0.2f) << "on its way along the route";
  EXPECT_NEAR(a.bones[1]->gameObject().transform().position().y, 1.2f, 1e-3f) << "held, not falling";
}

TEST(Sheep, AHitCollapsesItAndItGoesTenSecondsAfterTheFirstHit) {
  Animal a;
  SheepController& s = a.sheep();
  a.tick(10);
  s.OnCollidedWithPlayer({0, 0, 0});
  EXPECT_TRUE(s.mb_IsCollided);
  EXPECT_TRUE(a.released());
  EXPECT_FALSE(a.box->enabled());
  EXPECT_EQ(a.anim->currentClip(), "Death");
  EXPECT_FLOAT_EQ(a.anim->state("Death")->speed, 1.0f);
  EXPECT_FALSE(a.root->getComponent<AnimalBackAndForthMovement>()->enabled());
  const float z = a.root->transform().position().z;
  const float legY = a.bones[1]->gameObject().transform().position().y;
  a.tick(60);
  // Exact equality works because the root carries no body of its own: with the walker off nothing
  // moves it, while the bones below it fall.
  EXPECT_EQ(a.root->transform().position().z, z) << "stopped walking";
  EXPECT_LT(a.bones[1]->gameObject().transform().position().y, legY - 0.5f) << "the body falls";

  a.tick(60 * 4);  // 5 s after the first hit: hit again
  s.OnCollidedWithPlayer({0, 0, 1});
  EXPECT_TRUE(a.e.isAlive(a.root));
  a.tick(60 * 5 - 30);  // 9.5 s after the first hit
  EXPECT_TRUE(a.e.isAlive(a.root));
  // Frames since the first hit: 60 + 240 + 270 + 40 = 610, or 10.17 s. A timer restarted by the
  // second hit would keep the sheep until 15 s.
  a.tick(40);  // 10.2 s
  EXPECT_FALSE(a.e.isAlive(a.root)) << "removed 10 s after the first hit, not the last";
}

TEST(AnimalRelease, EveryBoneGetsTheForceTimesTen) {
  struct Row {
    const char* kind;
    Vec3 force;
  };
  const Row rows[] = {{"sheep", {0, 0, 0}}, {"sheep", {0.6f, 0, -0.8f}}, {"goat", {0, 0, 0}}, {"goat", {-1, 0, 0}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.kind << " force " << r.force.x << "," << r.force.z);
    Animal a;
    if (std::string(r.kind) == "sheep") {
      SheepController& s = a.sheep();
      a.tick(2);
      // Without this a bone that was never held would pass as released after the hit.
      ASSERT_TRUE(a.held());
      s.OnCollidedWithPlayer(r.force);
    } else {
      EnemyGoatCharacter& g = a.rival();
      a.tick(2);
      ASSERT_TRUE(a.held());
      g.OnCollidedWithPlayer(r.force);
    }
    EXPECT_TRUE(a.released());
    EXPECT_FALSE(a.box->enabled());
    a.tick();
    // Horizontal velocity after the hit: impulse / mass; gravity only acts downwards.
    for (RigidBody* b : a.bones) {
      const Vec3 v = b->velocity();
      // For the force 0.6 the 2 kg body must reach 0.6 × 10 / 2 = 3 and the 1 kg leg 6; a velocity
      // handed out regardless of mass would give both the same.
      EXPECT_NEAR(v.x, r.force.x * 10 / b->mass(), 1e-3f);
      EXPECT_NEAR(v.z, r.force.z * 10 / b->mass(), 1e-3f);
    }
  }
}

TEST(EnemyGoat, EachIdleWaitsItsClipLengthLessFifteenHundredthsWhateverTheSpeed) {
  Animal a;
  // Clips of 1.15 s at double speed: the next idle comes after 1 s (8 frames of 1/8 s), not 0.425 s.
  a.rival(1.15f, 2);
  a.tick(1, 0.125f);
  EXPECT_TRUE(a.held());
  std::string clip(a.anim->currentClip());
  ASSERT_FALSE(clip.empty());
  EXPECT_FLOAT_EQ(a.anim->state(clip)->speed, 2.0f);
  int changes = 0;
  for (int frame = 2; frame <= 80; ++frame) {
    a.tick(1, 0.125f);
    const std::string now(a.anim->currentClip());
    if (now != clip) {
      ++changes;
      // The first idle starts on frame 1, so later ones may start on frames 9, 17 and so on up to
      // 73: nine chances, of which a repeated clip shows no change.
      EXPECT_EQ((frame - 1) % 8, 0) << "changed on frame " << frame;
      clip = now;
    }
  }
  EXPECT_GE(changes, 4) << "the cycle goes on (the same clip may be drawn twice)";
}

TEST(EnemyGoat, AfterAHitThePendingIdleStepDoesNothing) {
  Animal a;
  EnemyGoatCharacter& g = a.rival(0.5f);
  // The idle step is due after 0.5 - 0.15 = 0.35 s, or 21 frames; the hit after frame 10 comes
  // while it is still pending, and the 120 frames further down run past it.
  a.tick(10);
  g.OnCollidedWithPlayer({0, 0, 1});
  EXPECT_TRUE(g.mb_IsCollided);
  EXPECT_TRUE(a.released());
  a.tick();
  EXPECT_EQ(a.root->getComponent<Animation>(), nullptr) << "no clip drives the body any more";
  g.changeAnimation();  // a step that was due: nothing to play
  a.tick(120);
  EXPECT_EQ(a.root->getComponent<Animation>(), nullptr);
  EXPECT_TRUE(a.e.isAlive(a.root)) << "a rival goat stays on the ground";
}

TEST(AnimalRoute, StepsAlongItsPointsOncePerPhysicsStep) {
  struct Row {
    const char* name;
    std::vector<Vec3> points;
    bool loop;
    Vec3 end;      ///< where the animal is after 4 s
    int waypoint;  ///< currentWaypoint then (-1: don't care)
  };
  const Row rows[] = {
      {"no points", {}, true, {0, 0, 0}, 0},
      {"one point", {{0, 0, 3}}, true, {0, 0, 3}, -1},
      {"one point, no loop", {{0, 0, 3}}, false, {0, 0, 3}, 1},
      {"keeps its own height", {{3, 5, 0}}, false, {3, 0, 0}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Engine e(quiet());
    installPlatform(e);
    GameObject& animal = e.createObject("Animal");
    auto& walk = animal.addComponent<AnimalBackAndForthMovement>();
    walk.speed = 2;
    walk.loop = r.loop;
    for (Vec3 p : r.points) {
      GameObject& w = e.createObject("Waypoint");
      w.transform().setPosition(p);
      walk.waypoint.push_back(w);
    }
    for (int i = 0; i < 240; ++i) {
      e.tick(1 / 60.0f);
      // One past the last point is a legal value: it marks the end of the route, where a walk
      // without loop stays and a looping one turns up briefly before 0.
      EXPECT_LE(walk.currentWaypoint, static_cast<int>(r.points.size()));
    }
    const Vec3 p = animal.transform().position();
    // The walk must land on the point, not step back and forth across it: one step is 2 / 60 =
    // 0.033, far more than the tolerance.
    EXPECT_NEAR(glm::distance(p, r.end), 0, 1e-4f) << p.x << " " << p.y << " " << p.z;
    if (r.waypoint >= 0) {
      EXPECT_EQ(walk.currentWaypoint, r.waypoint);
    }
  }
}

TEST(AnimalRoute, MovesBySpeedTimesTheSmoothedFrameTimeEachStep) {
  Engine e(quiet());
  installPlatform(e);
  GameObject& far = e.createObject("Waypoint");
  far.transform().setPosition({0, 0, 100});
  GameObject& animal = e.createObject("Animal");
  auto& walk = animal.addComponent<AnimalBackAndForthMovement>();
  walk.speed = 3;
  walk.waypoint = {far};
  // 60 frames of 1/60 s hold 50 physics steps of 0.02 s; each step moves 3 × (1/60).
  for (int i = 0; i < 60; ++i) e.tick(1 / 60.0f);
  // The count is read from the world, so a step shifted by rounding does no harm. With 50 steps
  // the animal covers 50 × 0.05 = 2.5 units, not the 3 its speed suggests.
  const int steps = static_cast<int>(e.system<PhysicsWorld>()->stepCount());
  EXPECT_NEAR(animal.transform().position().z, steps * 3.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(animal.transform().forward().z, 1, 1e-4f) << "faces the point it walks to";
}

TEST(AnimalRoute, WithLoopHeadsStraightBackToTheFirstPoint) {
  Engine e(quiet());
  installPlatform(e);
  GameObject& animal = e.createObject("Animal");
  auto& walk = animal.addComponent<AnimalBackAndForthMovement>();
  walk.speed = 4;
  for (Vec3 p : {Vec3(0, 0, 3), Vec3(3, 0, 3)}) {
    GameObject& w = e.createObject("Waypoint");
    w.transform().setPosition(p);
    walk.waypoint.push_back(w);
  }
  std::vector<int> visits;
  for (int i = 0; i < 60 * 8; ++i) {
    e.tick(1 / 60.0f);
    // Repeats are dropped, leaving the order of targets. A frame is shorter than a physics step,
    // so the short-lived value 2 is not skipped.
    if (visits.empty() || visits.back() != walk.currentWaypoint) visits.push_back(walk.currentWaypoint);
  }
  const std::vector<int> want = {0, 1, 2, 0, 1, 2, 0};
  // Guards the range below, which would run past the end of a shorter list.
  ASSERT_GE(visits.size(), want.size());
  EXPECT_EQ(std::vector<int>(visits.begin(), visits.begin() + want.size()), want);
}
