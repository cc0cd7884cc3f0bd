// Whole sessions in the village, driven like a player: the goat is set down before a target and
// walks into it on the joystick axes, so every hit comes from real contacts.
#include <sstream>

#include "PlayFixture.h"
#include "app/Dump.h"
#include "characters/CharacterController.h"
#include "characters/SheepController.h"
#include "goals/TaskHandler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "session/VehicleDrivingController.h"
#include "world/ObjectID.h"
#include "world/ObjectsHandler.h"

namespace {

// Three sessions, each brought to its end by another route: the task list completed, the goat
// walked into the pond, the car driven into it. Every test calls play first and then reaches
// PlayState, either through tutorial() or by storing tutorialIndex beforehand and pressing Escape.
// From there the fixture's helpers move the player while the tests read the game's singletons,
// PlayerPrefs and the JSON dump. The game can leave PlayState in the middle of a step, so loops
// and waits look at state() as well as at their own goal.
class PlayThrough : public PlayFixture {
 protected:
  // Taps through the steps in the order the game asks for them, with pauses between some of them
  // before the next control is tapped. A failed ASSERT returns from this helper only, so the
  // caller has to check the state itself afterwards.
  void tutorial() {
    ASSERT_TRUE(tap("TaskOK"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(tap("CameraButton"));
    ASSERT_TRUE(tap("PauseButton"));
    seconds(1.2f);
    ASSERT_TRUE(tap("pause_Close"));
    seconds(0.4f);
    ASSERT_TRUE(tap("TaskArrow"));
    seconds(0.8f);
    ASSERT_TRUE(tap("TaskArrow"));
    seconds(0.8f);
    ASSERT_TRUE(tap("Jump Button"));
    ASSERT_TRUE(tap("MobileJoystick"));
    // Ten taps have been made by now, yet the expected count is 7: tCount() does not count single
    // taps.
    ASSERT_EQ(tCount(), 7);
    ASSERT_EQ(PlayerPrefs::GetInt("tutorialIndex"), 1);
    seconds(1.0f);
  }
};

}  // namespace

TEST_F(PlayThrough, FreshStoreTutorialTaskWinAndNextBackToTheMenu) {
  play("village", "timetrial", 1);
  ASSERT_EQ(state(), eGAME_STATE::TaskState);
  tutorial();
  ASSERT_EQ(state(), eGAME_STATE::PlayState);
  TaskHandler* task = TaskHandler::Instance();
  // Index k is the object that fulfils task slot k, so the order has to match the task list of
  // this level.
  const eOBJECT_TYPE kinds[4] = {eOBJECT_TYPE::FRUIT_SHOP, eOBJECT_TYPE::CART, eOBJECT_TYPE::BANANA_TREE,
                                 eOBJECT_TYPE::SUNFLOWER};
  // Both loops look at the state because the hit that completes the last slot ends the session,
  // after which nothing more may be smashed.
  for (int slot = 0; slot < 4 && state() == eGAME_STATE::PlayState; ++slot) {
    // "0" marks a slot still open. One slot can need several hits, so the same kind is smashed
    // until the mark changes.
    while (task->TASK[slot] == "0" && state() == eGAME_STATE::PlayState)
      ASSERT_TRUE(smash(kinds[slot])) << "slot " << slot;
  }
  ASSERT_EQ(state(), eGAME_STATE::GameWinState);
  const int score = gm()->m_iCurrentScore;
  // Bank and timer are read before Next is tapped, since the check below needs the values from
  // before the bonus is paid.
  const int bank = PlayerPrefs::GetInt("TotalScoreInGame");
  const float left = gm()->levelCompleteTimer;
  EXPECT_GT(left, 0);
  seconds(1.6f);
  ASSERT_TRUE(shown("LevelComplete"));
  seconds(2.6f);  // its entrance
  ASSERT_TRUE(tap("lc_Next"));
  EXPECT_TRUE(GoatMenuHandler::isRetryPress);
  // The scene name alone is not enough: the loading page can still be up when the new scene is
  // already current.
  ASSERT_TRUE(until([&] { return e().sceneName() == "GoatSelectionScene" && !e().find("LoadingPage"); }, 1500));
  EXPECT_EQ(PlayerPrefs::GetInt("taskIndex"), 1);
  // The sum is rounded first and the score taken off afterwards, which matters at halves: with
  // 10.25 s left and a score of 91, 603.5 rounds to 604 and the bonus is 513, while rounding 512.5
  // alone would give 512.
  const int bonus = static_cast<int>(std::nearbyint(left * 50.0 + score)) - score;
  EXPECT_EQ(PlayerPrefs::GetInt("TotalScoreInGame"), bank + bonus);
  EXPECT_GT(score, 0);
  // As the runner's --dump would write it at this point.
  const std::string dump = app::dumpJson(e());
  EXPECT_NE(dump.find("\"scene\":\"GoatSelectionScene\""), std::string::npos);
  EXPECT_NE(dump.find("\"taskIndex\":1"), std::string::npos);
  EXPECT_NE(dump.find("\"TotalScoreInGame\":" + std::to_string(bank + bonus)), std::string::npos);
}

TEST_F(PlayThrough, FruitShopCartSheepAndPedestrianThenThePond) {
  // The value tutorial() leaves behind, stored before play so that Escape alone leads to
  // PlayState.
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play("village", "timetrial", 2);
  key(eng::Key::Escape);
  ASSERT_EQ(state(), eGAME_STATE::PlayState);
  ASSERT_TRUE(smash(eOBJECT_TYPE::FRUIT_SHOP));
  ASSERT_TRUE(smash(eOBJECT_TYPE::CART));
  EXPECT_GE(TaskHandler::Instance()->count(0), 1);
  EXPECT_GE(TaskHandler::Instance()->count(1), 1);
  {
    // Both lie in pieces and wait in the queue (they come back once the goat is far and away).
    EXPECT_GE(ObjectsHandler::Instance()->queueLength(), 2u);
    // Counts the pieces that hold a rigid body, over all objects marked as hit; an intact object
    // adds nothing.
    int broken = 0;
    for (ObjectID* id : e().findComponents<ObjectID>())
      if (id->mb_ISCollided)
        for (const auto& piece : id->objChildren)
          if (piece && piece->getComponent<eng::RigidBody>()) ++broken;
    EXPECT_GT(broken, 2);
  }

  eng::GameObject* sheep = e().findWithTag("EnemySheep");
  ASSERT_NE(sheep, nullptr);
  setDownBefore(sheep->transform().position(), 2.0f);
  const int before = gm()->m_iCurrentScore;
  // The predicate tests this reference on every call, so a sheep that no longer exists reads as
  // not hit instead of being dereferenced.
  eng::ObjectRef sheepRef = sheep;
  ASSERT_TRUE(chase(
      sheepRef,
      [&] {
        auto* s = sheepRef ? sheepRef->getComponent<SheepController>() : nullptr;
        return s && s->mb_IsCollided;
      },
      4, 0.36f));
  EXPECT_EQ(gm()->m_iCurrentScore, before) << "a sheep never scores";

  eng::GameObject* person = nullptr;
  // The tag is shared with others, so the name decides; with several pedestrians the last one
  // found is taken.
  for (eng::GameObject* p : e().findAllWithTag("Character"))
    if (p->name() == "Pedestrian") person = p;
  ASSERT_NE(person, nullptr);
  eng::ObjectRef personRef = person;
  setDownBefore(person->transform().position(), 2.5f);
  // Remembers where the log stands, so that a failed chase reports only the lines written during
  // it.
  const size_t logFrom = e().log().lines().size();
  // People walk their loops: run after them.
  const bool knocked = chase(
      personRef, [&] { return gm()->m_iCurrentScore >= before + 20; }, 6, 0.36f);
  if (!knocked)
    for (size_t i = logFrom; i < e().log().lines().size(); ++i) ADD_FAILURE() << e().log().lines()[i];
  ASSERT_TRUE(knocked);

  // The goat may knock over a neighbour on the way, and the queue may already have brought a smashed
  // object back once the goat was far and looking away; the sure parts are these.
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementCurrntVal9"), 1) << "one pedestrian down";
  // The first two terms are the shop and the cart, the last 20 the pedestrian; the sheep adds
  // nothing. It is a lower bound because extra hits may add more.
  EXPECT_GE(gm()->m_iCurrentScore, 20 + 10 + 20);
  // The dump tells the same.
  const std::string json = app::dumpJson(e());
  EXPECT_NE(json.find("\"m_iCurrentScore\":" + std::to_string(gm()->m_iCurrentScore)), std::string::npos);
  EXPECT_NE(json.find("\"mtFrist\":" + std::to_string(TaskHandler::Instance()->count(0))), std::string::npos);

  eng::GameObject* pond = e().find("Pond");
  ASSERT_NE(pond, nullptr);
  setDownBefore(pond->transform().position(), 8);
  ASSERT_TRUE(walkUntil([&] { return state() == eGAME_STATE::GameOverState; }, 8, 0.5f));
  seconds(1.1f);
  EXPECT_TRUE(shown("TimeOut"));
}

TEST_F(PlayThrough, DrivingTheCarIntoThePondEndsTheSession) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play("village", "timetrial", 1);
  key(eng::Key::Escape);
  eng::GameObject* car = gm()->mg_Car.get();
  ASSERT_NE(car, nullptr);
  setDownBefore(car->transform().position(), 3.5f);
  // The finger stays down until the goat has boarded and play goes on, and is lifted only then.
  e().input().touchDown(4, {640, 400});
  ASSERT_TRUE(
      until([&] { return gm()->mGameController == eGAME_CONTROLLER::Car && state() == eGAME_STATE::PlayState; }, 900))
      << "boarded, after the badge of the achievement boarding unlocks";
  e().input().touchUp(4);
  tick(2);
  // Line the car up with the pond and hold the throttle.
  eng::GameObject* pond = e().find("Pond");
  ASSERT_NE(pond, nullptr);
  // Only the horizontal direction counts. With the pond at (30, 0, 40) and the car at the origin,
  // d becomes (0.6, 0, 0.8) and the start (19.2, 1, 25.6): 18 units short of the pond, one above
  // its height, facing it.
  eng::Vec3 d = pond->transform().position() - car->transform().position();
  d.y = 0;
  d = glm::normalize(d);
  const eng::Vec3 start = pond->transform().position() - d * 18.0f + eng::Vec3(0, 1.0f, 0);
  car->transform().setPositionAndRotation(start, eng::lookRotation(d));
  // Moving the transform does not stop the body; speed left from before would push the car off its
  // line.
  car->getComponent<eng::RigidBody>()->setVelocity({0, 0, 0});
  tick(10);
  // The value stays on the axis under this name until it is set to 0, so one call holds the
  // throttle for the whole drive.
  e().input().virtualAxis("Vertical").set("autopilot", 1);
  ASSERT_TRUE(until([&] { return state() == eGAME_STATE::GameOverState; }, 600));
  e().input().virtualAxis("Vertical").set("autopilot", 0);
  seconds(1.1f);
  EXPECT_TRUE(shown("TimeOut"));
  EXPECT_FALSE(car->getComponent<VehicleDrivingController>()->enabled());
}
