// Below the kill depth: loose bodies are removed, and the goat or a vehicle there ends the session
// as a fall into a fail zone does, once.
#include <cmath>

#include "characters/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "support/GameFixture.h"
#include "world/KillDepthGuard.h"

namespace {

// Plays the real village scene on a flat world. The tutorial preference is written before a test
// starts play, since it has to be in place when the scene loads.
class KillDepth : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useFlatWorld();
    PlayerPrefs::SetInt("tutorialIndex", 1);
  }
  // Some modes open with a task page, which Escape closes. The ASSERT leaves only this helper, not
  // the calling test, so after a failure the caller runs on.
  void startPlay(const std::string& mode) {
    play("village", mode);
    if (state() == eGAME_STATE::TaskState) key(eng::Key::Escape);
    ASSERT_EQ(state(), eGAME_STATE::PlayState);
    tick(10);
  }
  eng::GameObject& body(const std::string& name, eng::Vec3 at, bool kinematic, eng::GameObject* parent = nullptr) {
    eng::GameObject& o = e().createObject(name, parent);
    o.transform().setPosition(at);
    o.addComponent<eng::BoxCollider>();
    o.addComponent<eng::RigidBody>(eng::RigidBodyDef{.isKinematic = kinematic});
    return o;
  }
};

}  // namespace

TEST_F(KillDepth, TheGoatOrAVehicleBelowEndsTheSessionOnce) {
  const struct {
    const char* who;
    const char* mode;
  } cases[] = {
      {"goat", "timetrial"},
      {"goat", "freeroam"},
      {"car", "timetrial"},
      {"bike", "freeroam"},
  };
  for (const auto& c : cases) {
    startPlay(c.mode);
    const std::string who = c.who;
    eng::GameObject* fallen = who == "goat"  ? &CharacterController::Instance()->gameObject()
                              : who == "car" ? gm()->mg_Car.get()
                                             : gm()->mg_Bike.get();
    ASSERT_NE(fallen, nullptr) << who;
    // Both the transform and, where there is one, the rigid body are moved, so that the physics
    // does not put the object back at its old place.
    fallen->transform().setPosition({0, KillDepthGuard::kKillDepth - 50, 0});
    if (auto* rb = fallen->getComponent<eng::RigidBody>()) rb->movePosition({0, KillDepthGuard::kKillDepth - 50, 0});
    tick(3);
    EXPECT_EQ(state(), eGAME_STATE::GameOverState) << who << " " << c.mode;
    seconds(1.2f);
    EXPECT_TRUE(shown("TimeOut")) << who << " " << c.mode << ": the time-up page follows, the player can go on";
    EXPECT_FALSE(shown("InGameUI"));
    // The height is taken after the session has ended. Two seconds of free fall would change it by
    // metres, so a margin of 0.01 shows that the vehicle is held.
    const float y = fallen->transform().position().y;
    seconds(2);
    if (who != "goat") {
      EXPECT_NEAR(fallen->transform().position().y, y, 0.01f) << who << " is held where it fell";
    }
    EXPECT_TRUE(std::isfinite(fallen->transform().position().y));
    // Leaving for another scene drops the ended session, so the next case starts play afresh.
    e().loadSceneNow("GoatSelectionScene");
  }
}

// Four bodies vary two things, depth and kinematic. Only the one that is both deep and loose may
// go at the first sweep.
TEST_F(KillDepth, LooseBodiesBelowAreRemovedAndEverythingElseStays) {
  startPlay("freeroam");
  KillDepthGuard* guard = e().findComponent<KillDepthGuard>();
  ASSERT_NE(guard, nullptr);
  const float deep = KillDepthGuard::kKillDepth - 1;
  eng::ObjectRef lost = body("LostPiece", {3, deep, 3}, false);
  eng::ObjectRef above = body("FallingPiece", {3, KillDepthGuard::kKillDepth + 20, 3}, false);
  eng::ObjectRef pinned = body("PinnedDeep", {3, deep, 9}, true);
  eng::ObjectRef fallingForEver = body("FallingForEver", {6, -10, 6}, false);
  // sweep() returns the number of bodies it removed. The tick after it lets the removal take
  // effect before the references are read.
  EXPECT_EQ(guard->sweep(), 1);
  tick();
  EXPECT_FALSE(lost.get()) << "a loose piece below the kill depth goes";
  EXPECT_TRUE(above.get()) << "one still above stays";
  EXPECT_TRUE(pinned.get()) << "kinematic bodies are scenery, never removed";
  // A piece left to fall with nothing under it is gone within a few seconds of falling past.
  fallingForEver->getComponent<eng::BoxCollider>()->setEnabled(false);
  // No sweep is called here, so the guard has to find the falling piece by itself while the game
  // runs, within 600 frames.
  EXPECT_TRUE(until([&] { return !fallingForEver.get(); }, 60 * 10));
  EXPECT_EQ(state(), eGAME_STATE::PlayState) << "debris never ends the session";
}
