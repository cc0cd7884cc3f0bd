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
  void SetUp() override {
    PlayFixture::SetUp();
    PlayerPrefs::SetInt("tutorialIndex", 1);
    play("city", "timetrial", 1);
    key(eng::Key::Escape);
  }

  /// Walks the goat to the car and drives it off as the player would.
  eng::GameObject& board() {
    eng::GameObject* car = gm()->mg_Car.get();
    EXPECT_NE(car, nullptr);
    setDownBefore(car->transform().position(), 3.5f);
    e().input().touchDown(4, {640, 400});
    EXPECT_TRUE(until([&] { return gm()->mGameContoller == eGAME_CONTROLLER::Car && state() == eGAME_STATE::PlayState; }, 300));
    e().input().touchUp(4);
    tick(2);
    return *car;
  }

  /// Puts the car at `at` facing `direction`, at rest, and holds the throttle until `done`.
  bool driveUntil(eng::GameObject& car, eng::Vec3 at, eng::Vec3 direction, const std::function<bool()>& done, float seconds) {
    car.transform().setPositionAndRotation(at + eng::Vec3(0, 0.6f, 0), eng::lookRotation(direction));
    car.getComponent<eng::RigidBody>()->setVelocity({0, 0, 0});
    tick(10);
    e().input().virtualAxis("Vertical").set("autopilot", 1);
    const bool ok = until(done, static_cast<int>(seconds * 60));
    e().input().virtualAxis("Vertical").set("autopilot", 0);
    return ok;
  }

  int carHits() { return PlayerPrefs::GetInt("AchievementCurrntVal8"); }
};

}  // namespace

TEST_F(CityPlayThrough, EveryTaskKindOfTheCitySmashesAndCounts) {
  ASSERT_EQ(state(), eGAME_STATE::PlayState);
  const struct {
    eOBJECT_TYPE kind;
    int slot;
  } rows[] = {{eOBJECT_TYPE::CITY_BICYCLE, 0}, {eOBJECT_TYPE::CITY_BARRICADE, 1}, {eOBJECT_TYPE::CITY_TRAFFICLIGHT, 2},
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
  eng::GameObject& car = board();
  // Head-on in the lane of the nearest traffic car that is driving.
  CarAIMovementController* target = nullptr;
  for (CarAIMovementController* ai : e().findComponents<CarAIMovementController>())
    if (ai->_isAnimating && (!target || ai->dis < target->dis)) target = ai;
  ASSERT_NE(target, nullptr);
  const eng::Vec3 heading = target->transform().forward();
  const int scoreBefore = gm()->m_iCurrentScore;
  ASSERT_EQ(carHits(), 0);
  ASSERT_TRUE(driveUntil(car, target->transform().position() + heading * 14.0f, -heading, [&] { return target->_isCollision; }, 6));
  EXPECT_EQ(carHits(), 1);
  EXPECT_EQ(gm()->m_iCurrentScore, scoreBefore + 25);
  EXPECT_NE(target->getComponent<eng::RigidBody>(), nullptr) << "a wreck the car can shove";
  // Pushing the wreck on scores nothing more.
  e().input().virtualAxis("Vertical").set("autopilot", 1);
  seconds(1.5f);
  e().input().virtualAxis("Vertical").set("autopilot", 0);
  EXPECT_EQ(carHits(), 1);

  // Off the quay into the harbour: the session ends once.
  ASSERT_TRUE(driveUntil(car, {0, 0, -46}, {0, 0, -1}, [&] { return state() == eGAME_STATE::GameOverState; }, 6));
  seconds(1.1f);
  EXPECT_TRUE(shown("TimeOut"));
  EXPECT_FALSE(car.getComponent<VehicleDrivingController>()->enabled());
}
