// The city in a real window: at rest, with traffic going by, and a street lamp smashed by the car.
// The captures are kept in build/e2e-screens/ for a person to look at.

#include "GameRun.h"
#include "PlayFixture.h"
#include "characters/CarAIMovementController.h"
#include "platform/render/Camera.h"
#include "session/PlayerPrefs.h"

namespace {

class CityScreens : public PlayFixture {
 protected:
  bool windowed() const override { return true; }

  /// How many traffic cars stand in front of the main camera, within `range`.
  int carsInView(float range) {
    eng::GameObject* cam = e().findWithTag("MainCamera");
    int n = 0;
    for (CarAIMovementController* ai : e().findComponents<CarAIMovementController>()) {
      const eng::Vec3 d = ai->transform().position() - cam->transform().position();
      if (glm::length(d) < range && glm::dot(glm::normalize(d), cam->transform().forward()) > 0.6f) ++n;
    }
    return n;
  }
};

}  // namespace

TEST_F(CityScreens, AtRestWithTrafficAndASmashInTheCar) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play("city", "freeroam", 1);
  seconds(1.0f);
  e2e::Image rest(capture("city-rest"));
  e2e::expectNotBlank(rest);
  // The asphalt of the avenue ahead, grey and darker than the pavement the goat stands on.
  const e2e::Rgb road = rest.at(0.25, 0.23, 3), pavement = rest.at(0.3, 0.8, 3);
  EXPECT_LT(road.luma(), pavement.luma());

  // Up to the kerb of the ring road, where the cars go by and stop for the goat.
  e().input().virtualAxis("Vertical").set("test", 0.5f);
  seconds(0.25f);
  e().input().virtualAxis("Vertical").set("test", 0);
  ASSERT_TRUE(until([&] { return carsInView(40) >= 1; }, 600));
  e2e::Image traffic(capture("city-traffic"));
  e2e::expectNotBlank(traffic);

  // Into the car and along the kerb into a street lamp.
  eng::GameObject& car = board();
  ObjectID* lamp = nullptr;
  for (ObjectID* id : e().findComponents<ObjectID>())
    if (id->mObjectType == eOBJECT_TYPE::CITY_STREETLAMP && std::abs(id->transform().position().z + 36 + 5.1f) < 0.2f &&
        (!lamp || std::abs(id->transform().position().x) < std::abs(lamp->transform().position().x)))
      lamp = id;
  ASSERT_NE(lamp, nullptr);
  eng::Ref<ObjectID> ref = lamp;
  const eng::Vec3 at = lamp->transform().position();
  ASSERT_TRUE(driveUntil(
      car, at - eng::Vec3(12, 0, 0), {1, 0, 0}, [&] { return ref && ref->mb_ISCollided; }, 6));
  tick(8);
  e2e::Image smash(capture("city-car-smash"));
  e2e::expectNotBlank(smash);
  EXPECT_NE(e().find("Score"), nullptr) << "the floating score";
}
