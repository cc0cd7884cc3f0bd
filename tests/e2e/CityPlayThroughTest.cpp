// Sessions in the city, driven like a player: the goat smashes a street object of every kind a
// city task counts, and the player's car rams a traffic car (scored once) and ends in the harbour.
#include "PlayFixture.h"
#include "characters/CarAIMovementController.h"
#include "goals/TaskHandler.h"
#include "session/PlayerPrefs.h"
#include "session/VehicleDrivingController.h"

namespace {

class CityPlayThrough : public PlayFixture {
 protected:
  void start(int taskIndex = 0) {
    PlayerPrefs::SetInt("tutorialIndex", 1);
    PlayerPrefs::SetInt("taskIndex", taskIndex);
    play("city", "timetrial", 1);
    key(eng::Key::Escape);
  }

  int carHits() { return PlayerPrefs::GetInt("AchievementCurrntVal8"); }
};

}  // namespace

TEST_F(CityPlayThrough, EveryTaskKindOfTheCitySmashesAndCounts) {
  start();
  ASSERT_EQ(state(), eGAME_STATE::PlayState);
  const struct {
    eOBJECT_TYPE kind;
    int slot;
  } rows[] = {{eOBJECT_TYPE::CITY_BICYCLE, 0},
              {eOBJECT_TYPE::CITY_BARRICADE, 1},
              {eOBJECT_TYPE::CITY_TRAFFICLIGHT, 2},
              {eOBJECT_TYPE::CITY_STREETLAMP, 3}};
  for (const auto& r : rows) {
    SCOPED_TRACE(objectTypeName(r.kind));
    const int before = TaskHandler::Instance()->count(r.slot);
    ASSERT_TRUE(smash(r.kind));
    EXPECT_EQ(TaskHandler::Instance()->count(r.slot), before + 1);
  }
  EXPECT_GT(gm()->m_iCurrentScore, 0);
}

TEST_F(CityPlayThrough, TheCarRamsATrafficCarOnceThenDrivesIntoTheHarbour) {
  // Boarding's achievement already unlocked: no badge hold, so the traffic is where this run expects it.
  PlayerPrefs::SetInt(PrefKeys::achievementBool(3), 1);
  start();
  eng::GameObject& car = board();
  // Head-on in the lane of the nearest traffic car that is driving.
  CarAIMovementController* target = nullptr;
  for (CarAIMovementController* ai : e().findComponents<CarAIMovementController>())
    if (ai->_isAnimating && (!target || ai->dis < target->dis)) target = ai;
  ASSERT_NE(target, nullptr);
  const eng::Vec3 heading = target->transform().forward();
  const int scoreBefore = gm()->m_iCurrentScore;
  ASSERT_EQ(carHits(), 0);
  ASSERT_TRUE(driveUntil(
      car, target->transform().position() + heading * 14.0f, -heading, [&] { return target->_isCollision; }, 6));
  EXPECT_EQ(carHits(), 1);
  EXPECT_EQ(gm()->m_iCurrentScore, scoreBefore + 25);
  EXPECT_NE(target->getComponent<eng::RigidBody>(), nullptr) << "a wreck the car can shove";
  // Pushing the wreck on scores nothing more.
  e().input().virtualAxis("Vertical").set("autopilot", 1);
  seconds(1.5f);
  e().input().virtualAxis("Vertical").set("autopilot", 0);
  EXPECT_EQ(carHits(), 1);
  EXPECT_GT(target->transform().position().y, -0.05f) << "the wreck rests on its wheels, not sunk into the road";

  // Off the quay into the harbour: the session ends once.
  ASSERT_TRUE(driveUntil(
      car, {0, 0, -46}, {0, 0, -1}, [&] { return state() == eGAME_STATE::GameOverState; }, 6));
  seconds(1.1f);
  EXPECT_TRUE(shown("TimeOut"));
  EXPECT_FALSE(car.getComponent<VehicleDrivingController>()->enabled());
}

// The tasks with the largest targets of each slot (5 bicycles, 4 barricades, 4 traffic lights,
// 5 street lamps between them) are won on foot with the city's own objects.
TEST_F(CityPlayThrough, TheLargestTasksAreWonWithTheCitysObjects) {
  const eOBJECT_TYPE kinds[4] = {eOBJECT_TYPE::CITY_BICYCLE, eOBJECT_TYPE::CITY_BARRICADE,
                                 eOBJECT_TYPE::CITY_TRAFFICLIGHT, eOBJECT_TYPE::CITY_STREETLAMP};
  for (int taskIndex : {6, 7, 3}) {
    SCOPED_TRACE(taskIndex);
    start(taskIndex);
    ASSERT_EQ(state(), eGAME_STATE::PlayState);
    TaskHandler* task = TaskHandler::Instance();
    for (int slot = 0; slot < 4 && state() == eGAME_STATE::PlayState; ++slot)
      while (task->TASK[slot] == "0" && state() == eGAME_STATE::PlayState)
        ASSERT_TRUE(smash(kinds[slot])) << "slot " << slot;
    EXPECT_EQ(state(), eGAME_STATE::GameWinState);
    EXPECT_GT(gm()->levelCompleteTimer, 0) << "with time to spare";
  }
}
