// Knocking a pedestrian down: ragdoll, blood effect at height 1.6, the human-hit score, removal 5 s later.
#include <gtest/gtest.h>

#include "characters/RagdollController.h"
#include "platform/Platform.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "session/GameplayManager.h"
#include "session/GlobalVariables.h"
#include "support/TestConfig.h"
#include "world/HumoidCollision.h"

namespace {

using namespace eng;

// An engine with at most one session and one pedestrian. The raw pointers lead to objects owned by
// the engine and go stale when it destroys them, which is why the tests ask the engine whether a
// person is alive. The globals are reset at both ends, so no test inherits another's settings.
struct Street {
  Engine e{quiet()};
  GameplayManager* gm = nullptr;
  GameObject* person = nullptr;
  RigidBody* limb = nullptr;
  HumoidCollision* hit = nullptr;

  Street() {
    GlobalVariables::resetToDefaults();
    installPlatform(e);
    e.registerTemplate({"Blood", [](Engine& en) -> GameObject& { return en.createObject("Blood"); }});
  }
  ~Street() { GlobalVariables::resetToDefaults(); }

  void session() {
    {
      // The inner block ends the deferral before enterState, so the manager has woken up by the
      // time it enters play.
      Engine::DeferAwake d(e);
      gm = &e.createObject("GameplayManager").addComponent<GameplayManager>();
    }
    gm->enterState(eGAME_STATE::PlayState, "test");
  }
  /// A pedestrian standing on a roof 3 m up, at x 2, z 5.
  void pedestrian(bool ragdoll, bool blood = true) {
    // The deferral lasts to the end of the method, so the components wake up with their neighbours
    // and the blood template already in place.
    Engine::DeferAwake d(e);
    e.createObject("CamLookAt");
    person = &e.createObject("Pedestrian");
    person->setTag("Character");
    person->transform().setPosition({2, 3, 5});
    person->addComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.3f, .height = 1.7f, .center = {0, 0.85f, 0}});
    GameObject& arm = e.createObject("Arm", person);
    arm.transform().setLocalPosition({0.5f, 1.3f, 0});
    arm.addComponent<SphereCollider>(SphereColliderDef{.radius = 0.1f});
    limb = &arm.addComponent<RigidBody>(RigidBodyDef{.isKinematic = true});
    person->addComponent<Animator>();
    if (ragdoll) person->addComponent<RagdollController>();
    hit = &person->addComponent<HumoidCollision>();
    if (blood) hit->BloodParticle = e.findTemplate("Blood");
  }
  void seconds(float s) {
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one: 4.9 s gives 294 ticks.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) e.tick(1 / 60.0f);
  }
};

}  // namespace

TEST(HumoidCollision, KnockDownWithAndWithoutARagdoll) {
  for (bool ragdoll : {true, false}) {
    SCOPED_TRACE(ragdoll ? "with a ragdoll" : "without a ragdoll");
    Street s;
    s.session();
    s.pedestrian(ragdoll);
    s.seconds(0.1f);
    // Read just before the hit, so the later check measures the 20 points of the hit itself and
    // not what the session gave before.
    const int score = s.gm->m_iCurrentScore;

    s.hit->createBloodParticle();
    GameObject* blood = s.hit->_bloodParticle.get();
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->name(), "Blood");
    // At the pedestrian's x and z, at height 1.6 whatever the ground under them.
    const Vec3 at = blood->transform().position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_FLOAT_EQ(at.y, 1.6f);
    EXPECT_FLOAT_EQ(at.z, 5);
    EXPECT_EQ(s.gm->m_iCurrentScore, score + 20) << "a human hit";
    EXPECT_EQ(s.limb->isKinematic(), !ragdoll) << "only a ragdoll component releases the body";

    // 4.9 s and then 0.2 s more bracket the removal at 5 s.
    s.seconds(4.9f);
    EXPECT_TRUE(s.e.isAlive(s.person));
    s.seconds(0.2f);
    EXPECT_FALSE(s.e.isAlive(s.person)) << "removed 5 s after the knock-down";
    EXPECT_TRUE(s.e.isAlive(blood)) << "the blood effect is not this component's to remove";
  }
}

// No session is started, so gm stays null and there is nothing to score in. The missing template
// costs only the effect: the ragdoll is still released and the timed removal still happens.
TEST(HumoidCollision, WithoutASessionOrABloodTemplateItStillGoes) {
  Street s;
  s.pedestrian(true, false);
  s.seconds(0.1f);
  s.hit->createBloodParticle();
  EXPECT_TRUE(s.e.log().contains("no BloodParticle template")) << "bad scene data is reported";
  EXPECT_FALSE(s.hit->_bloodParticle);
  EXPECT_FALSE(s.limb->isKinematic());
  s.seconds(5.1f);
  EXPECT_FALSE(s.e.isAlive(s.person));
}
