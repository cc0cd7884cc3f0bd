// The goat controller on the game's goat: speeds and dead zones, jump and head-butt guards, the
// upright snap, the outfits while seated, and boarding vehicles.
#include <set>

#include "characters/CharacterController.h"
#include "content/village/Village.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/ScreenImage.h"
#include "session/VehicleDrivingController.h"
#include "support/GameFixture.h"
#include "world/ObjectID.h"

namespace {

// Stick axes set by a test stay set until changed, so a test that moves the goat must put them
// back to zero before its next step.
class Goat : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    useFlatWorld();
    // With index 0 the tutorial holds jumps back, as JumpWaitsForItsTutorialStep shows, so the
    // other tests run with 1.
    PlayerPrefs::SetInt("tutorialIndex", 1);
  }
  // A failed ASSERT in here returns from this helper only; the calling test carries on.
  void startPlay(int goat = 1) {
    play("village", "timetrial", goat);
    key(eng::Key::Escape);
    ASSERT_EQ(state(), eGAME_STATE::PlayState);
    tick(30);  // settle on the ground
  }
  // The controller is looked up on each call, so a test that loads several scenes in one body
  // never holds on to one from an earlier scene.
  CharacterController& c() { return *CharacterController::Instance(); }
  eng::Transform& t() { return c().transform(); }
  // The vertical value comes first, then the horizontal one, the same order as in travel().
  void axes(float v, float h) {
    e().input().virtualAxis("Vertical").set("test", v);
    e().input().virtualAxis("Horizontal").set("test", h);
  }
  void jumpButton() {
    e().input().virtualButton("Jump").set("test", true);
    e().input().virtualButton("Jump").set("test", false);
    tick();  // pressed in this frame
    tick();  // released in this one
  }
  /// Horizontal distance covered in `frames` frames with the stick held at (v, h).
  float travel(float v, float h, int frames) {
    // Copied before the first frame, as the difference below is a straight line between two
    // points: a goat that turns on the way yields less than the path it walked.
    const eng::Vec3 from = t().position();
    axes(v, h);
    tick(frames);
    axes(0, 0);
    const eng::Vec3 d = t().position() - from;
    return glm::length(eng::Vec2(d.x, d.z));
  }
};

}  // namespace

TEST_F(Goat, WalkAndRunSpeedsWithAnAbruptStep) {
  startPlay();
  const struct {
    float v;
    float unitsPerSecond;
  } cases[] = {{0.34f, 1.7f}, {0.35f, 14.583f}, {0.1f, 0}, {-0.5f, 2.5f}};
  for (const auto& c : cases) {
    tick(10);
    const float moved = travel(c.v, 0, 60);
    EXPECT_NEAR(moved, c.unitsPerSecond * (60 - 1) * kDt, 0.05f + c.unitsPerSecond * 0.03f) << "v = " << c.v;
  }
}

TEST_F(Goat, TurnsOnlyBeyondTheHorizontalDeadZone) {
  startPlay();
  const float yaw = t().eulerAngles().y;
  travel(0, 0.2f, 30);
  EXPECT_NEAR(t().eulerAngles().y, yaw, 1e-3);
  travel(0, 0.5f, 61);
  // deltaAngle goes the short way round, so a turn across north still counts right: from 350 to 30
  // is 40, not -320.
  EXPECT_NEAR(eng::deltaAngle(yaw, t().eulerAngles().y), 40, 1.5f) << "40 degrees a second";
}

TEST_F(Goat, JumpAndHeadButtGuards) {
  startPlay();
  auto* body = c().getComponent<eng::RigidBody>();
  jumpButton();
  EXPECT_TRUE(c().mb_Jumping);
  // The upward speed just after take-off, kept as the mark that a second, accepted jump would
  // reach again.
  const float y = body->velocity().y;
  EXPECT_GT(y, 1.0f);
  c().Attack1();
  EXPECT_FALSE(c().mb_IsAttack) << "no head-butt during a jump";
  seconds(0.3f);
  jumpButton();  // within 0.5 s: ignored
  // Had the second press been accepted, the speed would be back near its first value; a lower one
  // shows that the goat simply went on along its arc.
  EXPECT_LT(body->velocity().y, y);
  seconds(1.5f);
  EXPECT_FALSE(c().mb_Jumping);
  // Backing up blocks the jump.
  axes(-0.5f, 0);
  // The backward stick has to be seen by the controller before the press arrives, otherwise the
  // press could be judged against a stick at rest.
  tick(2);
  jumpButton();
  EXPECT_FALSE(c().mb_Jumping);
  axes(0, 0);
  tick(2);
  // During a head-butt forward input does not move the goat; backward does.
  c().Attack1();
  EXPECT_TRUE(c().mb_IsAttack);
  // Measured after the head-butt began, so whatever moved the goat earlier does not count.
  const eng::Vec3 at = t().position();
  // 0.8 is far above the 0.35 run threshold, so without the guard the goat would visibly run
  // within these three frames.
  axes(0.8f, 0);
  tick(3);
  EXPECT_NEAR(glm::distance(eng::Vec2(at.x, at.z), eng::Vec2(t().position().x, t().position().z)), 0, 1e-3);
  axes(-0.8f, 0);
  tick(2);
  EXPECT_GT(glm::distance(eng::Vec2(at.x, at.z), eng::Vec2(t().position().x, t().position().z)), 0.01f);
  axes(0, 0);
}

TEST_F(Goat, AfterAnyJumpTheGoatGoesBackToAClip) {
  const std::set<std::string> idle = {"Idle1", "Idle2", "Idle3", "Surprised"};
  const struct {
    const char* name;
    float before;    ///< stick for half a second before the jump (0: none)
    bool stopFirst;  ///< let go and stand for half a second before jumping
    float during;    ///< stick from the frame after the jump on
    std::set<std::string> after;
  } cases[] = {
      {"from a standstill at the start", 0, false, 0, idle},
      {"from a standstill after walking", 0.3f, true, 0, idle},
      {"running on", 0.8f, false, 0.8f, {"Run"}},
      {"running, let go in the air", 0.8f, false, 0, idle},
      {"from a standstill, walking off on landing", 0, false, 0.3f, {"Walk"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GlobalVariables::resetToDefaults();
    startPlay();
    axes(k.before, 0);
    seconds(0.5f);
    if (k.stopFirst) {
      axes(0, 0);
      seconds(0.5f);
    }
    jumpButton();
    ASSERT_TRUE(c().mb_Jumping);
    axes(k.during, 0);
    seconds(1.2f);
    eng::Animation* anim = c().m_Animation.get();
    ASSERT_NE(anim, nullptr);
    const std::string clip(anim->currentClip());
    EXPECT_TRUE(k.after.count(clip)) << "showing \"" << clip << "\"";
    EXPECT_TRUE(anim->isPlaying(clip));
    axes(0, 0);
  }
}

TEST_F(Goat, JumpWaitsForItsTutorialStep) {
  // This replaces the 1 from SetUp and must come before play(), while startPlay() is left out
  // because the tutorial's own page has to be confirmed first.
  PlayerPrefs::SetInt("tutorialIndex", 0);
  play();
  ASSERT_TRUE(tap("TaskOK"));
  tick(30);
  jumpButton();
  EXPECT_FALSE(c().mb_Jumping) << "step 1 of the tutorial";
  // The step counter is moved on by hand, so the same press that was just ignored is now accepted
  // without playing through the steps between.
  GameManager::Instance()->tCount = 5;
  jumpButton();
  EXPECT_TRUE(c().mb_Jumping);
}

TEST_F(Goat, UprightSnapBeyondFiveDegreesOfRoll) {
  startPlay();
  const struct {
    eng::Vec3 euler;
    bool snapped;
  } cases[] = {{{0, 30, 3}, false}, {{0, 30, 6}, true}, {{10, 30, 359}, true}};
  for (const auto& c : cases) {
    t().setEulerAngles(c.euler);
    tick();
    const eng::Vec3 now = t().eulerAngles();
    if (c.snapped) {
      EXPECT_NEAR(now.x, 0, 1e-2) << c.euler.z;
      EXPECT_NEAR(std::min(now.z, 360 - now.z), 0, 1e-2) << c.euler.z;
      EXPECT_NEAR(now.y, 30, 0.2f);
    } else {
      EXPECT_NEAR(now.z, 3, 1e-2);
    }
  }
}

TEST(GoatUpright, RollAloneIsTheEulerAnglesRoll) {
  // Rolls either side of the snap, pitched and yawed, near and at gimbal lock, and unnormalised.
  const eng::Vec3 eulers[] = {{0, 0, 0},      {0, 30, 3},     {0, 30, 5},      {0, 30, 6},
                              {10, 30, 359},  {-40, 200, 90}, {89.99f, 0, 20}, {90, 45, 30},
                              {-90, 10, 170}, {30, -75, -4},  {0, 180, 180}};
  for (const eng::Vec3& e : eulers)
    for (float scale : {1.0f, 2.5f}) {
      const eng::Quat q = eng::quatFromEuler(e) * scale;
      EXPECT_EQ(CharacterController::rollDegrees(q), eng::eulerFromQuat(q).z) << e.x << " " << e.y << " " << e.z;
    }
}

TEST_F(Goat, OutfitWhileSeatedByChosenGoat) {
  const struct {
    int goat;
    bool hat, specs, tie;
    int skin;
  } cases[] = {{1, true, false, true, 1},  {2, true, true, false, 1}, {3, false, true, true, 0},
               {4, true, false, false, 1}, {5, false, true, true, 0}, {0, false, false, false, 0}};
  for (const auto& o : cases) {
    startPlay(o.goat == 0 ? 1 : o.goat);
    GlobalVariables::g_iCurrentGoatSelected = o.goat;
    gm()->mGameController = eGAME_CONTROLLER::Car;
    c().EnableCarDrivingAnimation();
    EXPECT_EQ(c().mg_Hat->activeSelf(), o.hat) << o.goat;
    EXPECT_EQ(c().mg_Specs->activeSelf(), o.specs) << o.goat;
    EXPECT_EQ(c().mg_Tie->activeSelf(), o.tie) << o.goat;
    EXPECT_EQ(c()._GoatMat->mainTexture, c().GoatTextures[o.skin]) << o.goat;
    c().DisableCarDrivingAnimation();
    EXPECT_FALSE(c().mg_Hat->activeSelf());
    EXPECT_EQ(c()._GoatMat->mainTexture, c().GoatTextures[0]);
    e().loadSceneNow("GoatSelectionScene");
  }
}

TEST_F(Goat, BoardingNeedsAFingerDownTheCarWinsAndLeavingSetsTheGoatTenUnitsTowardsPlusZ) {
  startPlay();
  eng::GameObject* car = gm()->mg_Car.get();
  eng::GameObject* bike = gm()->mg_Bike.get();
  ASSERT_TRUE(car && bike);
  bike->transform().setPosition(car->transform().position() + eng::Vec3(3, 0, 0));
  t().setPosition(car->transform().position() + eng::Vec3(1.5f, 0, -1));
  // A rival goat's shadow carries the same name; only the player's own may hide.
  eng::GameObject& rivalShadow = e().createObject("Goat_Shadow");
  eng::GameObject* ownShadow = c().gameObject().findDescendant("Goat_Shadow");
  ASSERT_TRUE(ownShadow);
  tick(5);
  EXPECT_EQ(gm()->mGameController, eGAME_CONTROLLER::Character) << "no finger on the screen, no boarding";
  e().input().touchDown(3, {640, 400});
  tick(2);
  EXPECT_TRUE(gm()->_bChangingController);
  EXPECT_TRUE(shown("CarEnableButton"));
  e().input().touchUp(3);
  // Boarding the car unlocks achievement 3: its badge keeps its 6.5 s hold, then the camera changes.
  EXPECT_TRUE(until([&] { return state() == eGAME_STATE::AchievementAnimation; }, 60)) << "the badge first";
  EXPECT_TRUE(until(
      [&] { return state() == eGAME_STATE::PlayState && gm()->mGameController != eGAME_CONTROLLER::Character; }, 900));
  EXPECT_EQ(gm()->mGameController, eGAME_CONTROLLER::Car) << "the car wins over the bike";
  EXPECT_TRUE(c().mb_CarDriving);
  EXPECT_EQ(c().gameObject().parent(), car);
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementCurrntVal3"), 1) << "counted once for the car boarding";
  EXPECT_FALSE(ownShadow->activeSelf()) << "the driving goat's shadow hides";
  EXPECT_TRUE(rivalShadow.activeSelf());

  // Leave by the button (shown while driving, after any touch).
  e().input().touchDown(3, {100, 700});
  tick(2);
  e().input().touchUp(3);
  tick(2);
  ASSERT_TRUE(shown("CharacterEnableButton"));
  const eng::Vec3 carAt = car->transform().position();
  ASSERT_TRUE(tap("CharacterEnableButton"));
  EXPECT_EQ(gm()->mGameController, eGAME_CONTROLLER::Character);
  EXPECT_EQ(c().gameObject().parent(), nullptr);
  const eng::Vec3 goatAt = t().position();
  EXPECT_NEAR(goatAt.x, carAt.x, 0.05f);
  EXPECT_NEAR(goatAt.z, carAt.z + 10, 0.05f);
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementCurrntVal3"), 1);
  EXPECT_TRUE(ownShadow->activeSelf());
}

// Leaving the vehicle where the +Z spot is a wall, water or a fail zone (a car stopped by a
// building or beside a fountain) sets the goat down on the first clear side instead.
TEST_F(Goat, LeavingTheVehicleAvoidsWallsWaterAndFailZonesAtTheTenUnitSpot) {
  const eng::Vec3 pZ{0, 0, 10}, mZ{0, 0, -10}, pX{10, 0, 0}, mX{-10, 0, 0};
  const struct {
    std::vector<std::pair<eng::Vec3, const char*>> blockers;
    eng::Vec3 expected;
  } cases[] = {
      {{{pZ, "Untagged"}}, pZ},  // only scenery tags count
      {{{pZ, "Static"}}, mZ},
      {{{pZ, "Static"}, {mZ, "Water"}}, pX},
      {{{pZ, "LevelFailTrigger"}, {mZ, "Static"}, {pX, "Static"}}, mX},
      {{{pZ, "Static"}, {mZ, "Static"}, {pX, "Water"}, {mX, "Static"}}, pZ},  // none clear
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.expected.x << "," << k.expected.y << "," << k.expected.z);
    PlayerPrefs::SetInt(PrefKeys::achievementBool(3), 1);  // no unlock animation for the boarding
    startPlay();
    eng::GameObject* car = gm()->mg_Car.get();
    ASSERT_TRUE(car);
    const eng::Vec3 carAt = car->transform().position();
    for (const auto& [offset, tag] : k.blockers) {
      eng::GameObject& o = e().createObject("Blocker");
      o.setTag(tag);
      o.transform().setPosition(carAt + offset + eng::Vec3(0, 1, 0));
      const bool trigger = std::string(tag) == "Water" || std::string(tag) == "LevelFailTrigger";
      o.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {3, 2, 3}, .material = {.isTrigger = trigger}});
    }
    t().setPosition(carAt + eng::Vec3(1.5f, 0, -1));
    e().input().touchDown(3, {640, 400});
    // The first boarding in time trial unlocks achievement 3: its badge keeps its hold first.
    ASSERT_TRUE(until(
        [&] { return state() == eGAME_STATE::PlayState && gm()->mGameController == eGAME_CONTROLLER::Car; }, 900));
    e().input().touchUp(3);
    tick(2);
    ASSERT_TRUE(tap("CharacterEnableButton"));
    const eng::Vec3 d = t().position() - car->transform().position();
    EXPECT_NEAR(d.x, k.expected.x, 0.1f);
    EXPECT_NEAR(d.z, k.expected.z, 0.1f);
    tick(3);
    EXPECT_EQ(gm()->mGameController, eGAME_CONTROLLER::Character) << "not boarded again";
    e().loadSceneNow("GoatSelectionScene");
  }
}

TEST_F(Goat, RunningIntoAWallOrATrafficCarStopsAtItInsteadOfPassingThrough) {
  startPlay();
  eng::Vec3 ahead = t().position() + t().forward() * 6.0f;
  for (const char* tag : {"Static", "Car"}) {
    SCOPED_TRACE(tag);
    eng::GameObject& wall = e().createObject("Wall");
    wall.setTag(tag);
    // The wall takes the goat's rotation, which sets its 8-unit face square across the way ahead.
    wall.transform().setPositionAndRotation(ahead + eng::Vec3(0, 1, 0), t().rotation());
    // At full stick a sixtieth of a second covers about 0.69 units, more than twice the wall's
    // thickness of 0.3, so testing only the end point of each step could jump right over it.
    wall.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {8, 2, 0.3f}});
    tick(2);
    const eng::Vec3 from = t().position();
    travel(1.0f, 0, 120);  // 41 m/s for two seconds
    // Only progress towards the wall counts; sliding along its face adds nothing.
    const float along = glm::dot(t().position() - from, glm::normalize(ahead - from));
    // With the wall's centre 6 units ahead, the goat has to stop between 4.5 and 5.85; the 0.15 is
    // half the wall's thickness, which is its near face.
    EXPECT_LT(along, glm::length(ahead - from) - 0.15f) << "stopped before it";
    EXPECT_GT(along, glm::length(ahead - from) - 1.5f) << "but walked right up to it";
    e().destroy(wall);
    tick(2);
    ahead = t().position() + t().forward() * 6.0f;
  }
}

TEST_F(Goat, AFruitStallStopsTheGoatOnlyUntilItIsBroken) {
  // The whole stall stops the goat on touching it (that touch breaks it); its broken parts are
  // loose debris it walks or runs on through, as it does through any other smashed object.
  content::registerVillageTemplates(e());
  for (float v : {0.3f, 0.8f}) {
    SCOPED_TRACE(v);
    startPlay();
    const eng::Vec3 from = t().position();
    const eng::Vec3 ahead = glm::normalize(eng::Vec3(t().forward().x, 0, t().forward().z));
    const eng::Vec3 at = from + ahead * 4.0f;
    eng::GameObject& stall = e().instantiate(*e().findTemplate("mp_FruitBox"), {at.x, 0, at.z}, t().rotation());
    eng::Ref<ObjectID> id = stall.getComponent<ObjectID>();
    ASSERT_TRUE(id);
    tick(2);
    axes(v, 0);
    ASSERT_TRUE(until([&] { return id && id->mb_ISCollided; }, 300)) << "the goat reaches the stall";
    EXPECT_GT(glm::dot(t().position() - at, -ahead), 0.3f) << "stopped at the counter, not inside it";
    seconds(3);
    axes(0, 0);
    EXPECT_GT(glm::dot(t().position() - at, ahead), 1.5f) << "then on past where it stood";
  }
}

TEST_F(Goat, TheBikeDoesNotCountTowardsTheCarAchievement) {
  startPlay();
  eng::GameObject* car = gm()->mg_Car.get();
  eng::GameObject* bike = gm()->mg_Bike.get();
  car->transform().setPosition(bike->transform().position() + eng::Vec3(30, 0, 0));
  tick(2);
  t().setPosition(bike->transform().position() + eng::Vec3(1.5f, 0, 0));
  e().input().touchDown(3, {640, 400});
  EXPECT_TRUE(until([&] { return gm()->mGameController == eGAME_CONTROLLER::Bike; }, 120));
  e().input().touchUp(3);
  EXPECT_EQ(PlayerPrefs::GetInt("AchievementCurrntVal3"), 0);
}

TEST_F(Goat, TheVehicleIndicatorShowsTheVehicleRidden) {
  startPlay();
  auto picture = [&](const char* name) {
    return e().findIncludingInactive(name)->getComponent<eng::ui::ScreenImage>()->texture;
  };
  const eng::TexturePtr carIcon = picture("CarEnableButton"), bikeIcon = picture("BikeEnableButton");
  ASSERT_TRUE(carIcon && bikeIcon && carIcon != bikeIcon);
  // The bike, then the car: the one indicator changes its picture both ways.
  for (eGAME_CONTROLLER ride : {eGAME_CONTROLLER::Bike, eGAME_CONTROLLER::Car}) {
    SCOPED_TRACE(ride == eGAME_CONTROLLER::Bike ? "bike" : "car");
    eng::GameObject* vehicle = (ride == eGAME_CONTROLLER::Car ? gm()->mg_Car : gm()->mg_Bike).get();
    eng::GameObject* other = (ride == eGAME_CONTROLLER::Car ? gm()->mg_Bike : gm()->mg_Car).get();
    ASSERT_TRUE(vehicle && other);
    other->transform().setPosition(vehicle->transform().position() + eng::Vec3(30, 0, 0));
    t().setPosition(vehicle->transform().position() + eng::Vec3(1.5f, 0, 0));
    tick(2);
    e().input().touchDown(3, {640, 400});
    ASSERT_TRUE(until([&] { return gm()->mGameController == ride && state() == eGAME_STATE::PlayState; }, 900));
    e().input().touchUp(3);
    tick(2);
    EXPECT_TRUE(shown("CarEnableButton"));
    EXPECT_EQ(picture("CarEnableButton"), ride == eGAME_CONTROLLER::Bike ? bikeIcon : carIcon);
    gm()->HandleCharacterController(eGAME_CONTROLLER::Character);  // leave
    ASSERT_EQ(gm()->mGameController, eGAME_CONTROLLER::Character);
    tick(30);
  }
}

// On the bike the goat sits astride its saddle (the hind hooves down beside the tank, the front ones
// up at the grips) and a ride across open ground sets off no particles round it.
TEST_F(Goat, RidingTheBikeSitsOnTheSaddleAndSetsOffNoParticles) {
  startPlay();
  eng::GameObject& bike = *gm()->mg_Bike;
  t().setPosition(bike.transform().position() + eng::Vec3(1.5f, 0, 0));
  tick(2);
  gm()->HandleCharacterController(eGAME_CONTROLLER::Bike);
  ASSERT_TRUE(
      until([&] { return gm()->mGameController == eGAME_CONTROLLER::Bike && state() == eGAME_STATE::PlayState; }, 900));
  tick(10);
  // In the bike's frame: the saddle's top is 1.04 up, the tank 0.35 wide below it, the grips at 1.15.
  const eng::Transform& frame = bike.transform();
  auto part = [&](const char* name) -> eng::Transform& { return c().gameObject().findDescendant(name)->transform(); };
  auto hoof = [&](const char* leg) { return frame.inverseTransformPoint(part(leg).transformPoint({0, -0.5f, 0})); };
  EXPECT_GT(frame.inverseTransformPoint(part("Torso").position()).y, 1.2f) << "the body above the saddle";
  for (const char* leg : {"LegBL", "LegBR"}) {
    SCOPED_TRACE(leg);
    const eng::Vec3 h = hoof(leg);
    EXPECT_GT(std::abs(h.x), 0.25f) << "beside the tank, not through it";
    EXPECT_LT(h.y, 0.95f) << "down by the foot rest";
  }
  for (const char* leg : {"LegFL", "LegFR"}) {
    SCOPED_TRACE(leg);
    const eng::Vec3 h = hoof(leg);
    EXPECT_NEAR(h.y, 1.15f, 0.12f) << "at the grips";
    EXPECT_NEAR(h.z, 0.48f, 0.12f);
  }
  const eng::Vec3 from = frame.position();
  axes(1, 0);
  for (int f = 0; f < 150; ++f) {
    tick();
    for (const eng::ParticleBurst* b : eng::ParticleBurst::all())
      if (b->aliveCount() > 0) {
        ASSERT_GT(glm::distance(b->transform().position(), t().position()), 5.0f)
            << b->gameObject().name() << " at frame " << f;
      }
  }
  axes(0, 0);
  EXPECT_GT(glm::distance(frame.position(), from), 3.0f) << "it rode";
}

TEST_F(Goat, NoBoardingWhileThePausePageIsUpAndAPauseDuringTheJumpStaysPaused) {
  // Pausing before the finger (no boarding at all) and just after the boarding began (the jump
  // is under way): either way the pause page stays up, with the session paused, until closed.
  PlayerPrefs::SetInt(PrefKeys::achievementBool(3), 1);  // no unlock animation for the boarding
  for (bool pauseFirst : {true, false}) {
    startPlay();
    eng::GameObject* car = gm()->mg_Car.get();
    ASSERT_TRUE(car);
    t().setPosition(car->transform().position() + eng::Vec3(1.5f, 0, -1));
    tick(2);
    if (pauseFirst) key(eng::Key::Escape);
    e().input().touchDown(3, {640, 400});
    tick(2);
    e().input().touchUp(3);
    EXPECT_EQ(gm()->_bChangingController, !pauseFirst);
    if (!pauseFirst) key(eng::Key::Escape);
    ASSERT_EQ(state(), eGAME_STATE::PauseState) << pauseFirst;
    seconds(3);
    EXPECT_EQ(state(), eGAME_STATE::PauseState) << pauseFirst;
    EXPECT_TRUE(shown("PausePage")) << pauseFirst;
    EXPECT_EQ(e().time().timeScale, 0.0f) << "the world stands still, no slow motion of the boarding" << pauseFirst;
    if (pauseFirst) {
      EXPECT_EQ(gm()->mGameController, eGAME_CONTROLLER::Character);
      EXPECT_FALSE(shown("CarEnableButton"));
    }
    ASSERT_TRUE(tap("pause_Close"));
    EXPECT_TRUE(until([&] { return state() == eGAME_STATE::PlayState && !shown("PausePage"); }, 300)) << pauseFirst;
    EXPECT_EQ(e().time().timeScale, 1.0f) << pauseFirst;
    EXPECT_TRUE(shown("InGameUI"));
    e().loadSceneNow("GoatSelectionScene");
  }
}
