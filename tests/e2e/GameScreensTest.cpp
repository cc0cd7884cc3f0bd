// The game's screens in a real window: each is drawn, captured and checked where its parts are.
// The captures are kept in build/e2e-screens/ for a person to look at.

#include "GameRun.h"
#include "PageLayout.h"
#include "camera_input/SmoothFollowCamera.h"
#include "characters/CharacterController.h"
#include "characters/RagdollController.h"
#include "goals/AchievementAnimationScript.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/ScreenImage.h"
#include "support/GameFixture.h"
#include "ui/KeyHint.h"
#include "world/ObjectID.h"

namespace {

// Drives the game in a real window, captures its screens and checks small colour patches, game
// state or layout rectangles. A test starts a session with startPlay, presses Escape to leave the
// task page, brings about the situation it wants, lets time pass so that animations settle, and
// only then captures. Colour checks mostly compare channels or brightness loosely, so they tell
// which element is in a place and not its exact shade. ScreenShapes reuses the same setup with
// other window sizes and checks rectangles instead of colours.
class Screens : public GameFixture {
 protected:
  bool windowed() const override { return true; }

  // With false the tutorial preference is not written, so the tutorial follows the task page; with
  // true it counts as done.
  void startPlay(bool tutorialDone = true) {
    if (tutorialDone) PlayerPrefs::SetInt("tutorialIndex", 1);
    play();
  }
  eng::GameObject& goat() { return CharacterController::Instance()->gameObject(); }
};

}  // namespace

TEST_F(Screens, TaskPageTutorialAndPause) {
  startPlay(false);
  seconds(0.5f);
  {
    e2e::Image img(capture("task-page"));
    e2e::expectNotBlank(img);
    // The task panel (blue) in the middle, the OK button (green) below it.
    const e2e::Rgb panel = img.at(0.5, 0.45);
    EXPECT_GT(panel.b, panel.r + 20) << "task panel";
    const e2e::Rgb ok = img.at(0.445, 0.74, 2);
    EXPECT_GT(ok.g, ok.r + 30) << "OK button";
  }
  ASSERT_TRUE(tap("TaskOK"));
  seconds(0.3f);
  {
    e2e::Image img(capture("tutorial"));
    // The hint (cream) sits right of and below the camera button; the scene is darkened.
    const e2e::Rgb hint = img.pixel(0.63 * 1280 + 24, 0.57 * 800 + 45, 2);
    // The patch is centred about 830 pixels across and 501 up in a 1280 by 800 window; pixel()
    // flips that to about row 298 from the top.
    EXPECT_GT(hint.r, 200) << "hint";
    EXPECT_GT(hint.g, 190);
    const e2e::Rgb darkened = img.at(0.3, 0.6);
    EXPECT_LT(darkened.luma(), 120) << "darkening layer";
  }
}

TEST_F(Screens, PauseTimeUpAndLevelComplete) {
  startPlay();
  // The same key does different jobs in turn: the first press leaves the task page, the second
  // opens the pause page.
  key(eng::Key::Escape);
  seconds(1.0f);
  key(eng::Key::Escape);
  seconds(1.2f);
  {
    e2e::Image img(capture("pause"));
    e2e::expectNotBlank(img);
    const e2e::Rgb banner = img.at(0.37, 0.13, 2);
    EXPECT_GT(banner.r, 180) << "PAUSED banner (orange)";
    EXPECT_LT(banner.b, 120);
    const e2e::Rgb retry = img.at(0.44, 0.36, 2);
    EXPECT_GT(retry.g, retry.r + 30) << "Retry (green)";
  }
  key(eng::Key::Escape);
  seconds(0.3f);
  // Time-up is forced by a direct call, so the test need not wait for the session's clock to run
  // out.
  gm()->SetToGameOver("test");
  seconds(1.3f);
  {
    e2e::Image img(capture("time-up"));
    const e2e::Rgb panel = img.at(0.3, 0.5);
    EXPECT_GT(panel.r, panel.b + 20) << "time-up panel (red)";
  }
  // Level completion needs a fresh session, since this one has just ended in time-up. gm() is
  // called anew after the load instead of keeping a pointer from the old scene.
  e().loadSceneNow("Village_Theme");
  tick();
  gm()->SetToInGamePage();
  key(eng::Key::Escape);
  // A fixed remaining time keeps the result page independent of how long the earlier steps took.
  gm()->levelCompleteTimer = 42;
  // The state change is a routine that plays out over later frames, so it goes through
  // startRoutine and the capture waits 4.2 seconds for it.
  gm()->startRoutine(gm()->SetToLevelCompleteState());
  seconds(4.2f);
  {
    e2e::Image img(capture("level-complete"));
    const e2e::Rgb panel = img.at(0.5, 0.62);
    EXPECT_GT(panel.g, panel.b) << "level-complete panel (green)";
    const e2e::Rgb star = img.at(0.5, 0.27, 2);
    EXPECT_GT(star.r, 200) << "middle star (gold)";
  }
}

TEST_F(Screens, AchievementUnlock) {
  startPlay();
  key(eng::Key::Escape);
  // The counter starts at 14 so that the single hit on the next line is enough to unlock the
  // badge.
  PlayerPrefs::SetInt("AchievementCurrntVal4", 14);
  gm()->getScoringValueBasedOnObjHit(eOBJECT_TYPE::FRUIT_SHOP);
  seconds(2.7f);
  e2e::Image img(capture("achievement"));
  // Confirms that the capture fell within the badge animation; a changed delay could miss it.
  EXPECT_EQ(state(), eGAME_STATE::AchievementAnimation);
  const e2e::Rgb badge = img.at(0.5, 0.5, 6);
  EXPECT_GT(badge.r, 150) << "the badge in the middle of the screen";
}

TEST_F(Screens, GoatAtRestRunningBackingUpAndSmashing) {
  startPlay();
  key(eng::Key::Escape);
  seconds(1.0f);
  e2e::Image rest(capture("goat-rest"));
  e2e::expectNotBlank(rest);
  // The goat stands in the lower middle of the view, in front of the camera.
  const e2e::Rgb fur = rest.at(0.5, 0.62, 3);
  EXPECT_GT(fur.luma(), 150) << "the white goat";

  // The axis keeps its value until it is set again, so the goat moves through the capture too, and
  // the stretch must end with a 0.
  e().input().virtualAxis("Vertical").set("test", 0.6f);
  seconds(0.6f);
  e2e::Image run(capture("goat-running"));
  e2e::expectNotBlank(run);
  e().input().virtualAxis("Vertical").set("test", -0.5f);
  seconds(1.2f);
  EXPECT_FALSE(GlobalVariables::g_bIsMoveBack);
  e2e::Image back(capture("goat-backing-up"));
  e2e::expectNotBlank(back);
  e().input().virtualAxis("Vertical").set("test", 0);
  tick(5);

  // Smash a fruit shop and look at the flying pieces and the "+20".
  ObjectID* shop = nullptr;
  // Picks the shop nearest to the goat.
  for (ObjectID* id : e().findComponents<ObjectID>())
    if (id->mObjectType == eOBJECT_TYPE::FRUIT_SHOP &&
        (!shop || glm::distance(id->transform().position(), goat().transform().position()) <
                      glm::distance(shop->transform().position(), goat().transform().position())))
      shop = id;
  ASSERT_NE(shop, nullptr);
  // Aims at the first child piece when the shop has any, and at the shop's own position otherwise.
  eng::Vec3 at =
      shop->objChildren.empty() ? shop->transform().position() : shop->objChildren[0]->transform().position();
  eng::Vec3 d = at - goat().transform().position();
  // Height is dropped before normalizing, so the goat faces level and the 3 units are measured
  // along the ground. With the goat at the origin and the shop at (10, 0, 0), d is (1, 0, 0) and
  // the goat is put at (7, 0.3, 0), facing the shop.
  d.y = 0;
  d = glm::normalize(d);
  goat().transform().setPositionAndRotation(at - d * 3.0f + eng::Vec3(0, 0.3f, 0), eng::lookRotation(d));
  // Lets the goat drop from its 0.3 placement height and come to rest before it walks.
  tick(20);
  e().input().virtualAxis("Vertical").set("test", 0.3f);
  // A smashed shop may be removed while frames run; the Ref then tests false, where a plain
  // pointer would dangle.
  eng::Ref<ObjectID> ref = shop;
  ASSERT_TRUE(until([&] { return ref && ref->mb_ISCollided; }, 300));
  capture("smash-contact");
  e().input().virtualAxis("Vertical").set("test", 0);
  tick(12);
  EXPECT_NE(e().find("Score"), nullptr) << "the floating score; score " << gm()->m_iCurrentScore << " state "
                                        << static_cast<int>(state());
  e2e::Image smash(capture("smash"));
  e2e::expectNotBlank(smash);
}

TEST_F(Screens, KnockedDownPedestrianFallsAsARagdoll) {
  startPlay();
  key(eng::Key::Escape);
  eng::GameObject* person = nullptr;
  // The tag alone is not enough, so the name is compared too; without a break, the last match is
  // used.
  for (eng::GameObject* p : e().findAllWithTag("Character"))
    if (p->name() == "Pedestrian") person = p;
  ASSERT_NE(person, nullptr);
  eng::ObjectRef ref = person;
  auto* ragdoll = person->getComponent<RagdollController>();
  ASSERT_NE(ragdoll, nullptr);
  // Run at the person, turning towards them every frame.
  e().input().virtualAxis("Vertical").set("test", 0.36f);
  // Ends at the hit or after 400 frames, so a missed pedestrian fails the assertion below instead
  // of hanging the test.
  for (int f = 0; f < 400 && !ragdoll->_bISCollision; ++f) {
    eng::Vec3 d = ref->transform().position() - goat().transform().position();
    d.y = 0;
    // A goat that has fallen behind is put back 3 units from the person, on the same side, so a
    // walking pedestrian cannot get away. From 10 units off it jumps to 3 and covers the rest on
    // foot.
    if (glm::length(d) > 3) {
      goat().transform().setPosition(ref->transform().position() - glm::normalize(d) * 3.0f + eng::Vec3(0, 0.3f, 0));
    }
    // Very close up the direction has almost no length, and normalizing it would give no usable
    // heading, so the old rotation stays.
    if (glm::length(d) > 0.1f) goat().transform().setRotation(eng::lookRotation(glm::normalize(d)));
    tick();
  }
  e().input().virtualAxis("Vertical").set("test", 0);
  ASSERT_TRUE(ragdoll->_bISCollision);
  // Gives the body time to fall while staying well before its removal.
  tick(40);
  e2e::Image img(capture("ragdoll"));
  e2e::expectNotBlank(img);
  EXPECT_TRUE(ref) << "removed only 5 s later";
}

// E boards the vehicle standing near, W drives it, E leaves it; the camera keeps the vehicle in
// view all along (captures "drive-car", "drive-bike" for a person to look at).
TEST_F(Screens, KeyboardBoardsDrivesAndLeavesTheCarAndTheBike) {
  startPlay();
  key(eng::Key::Escape);
  seconds(0.5f);
  struct Case {
    const char* capture;
    eGAME_CONTROLLER controller;
  };
  for (const Case c : {Case{"drive-car", eGAME_CONTROLLER::Car}, Case{"drive-bike", eGAME_CONTROLLER::Bike}}) {
    SCOPED_TRACE(c.capture);
    eng::GameObject* vehicle = (c.controller == eGAME_CONTROLLER::Car ? gm()->mg_Car : gm()->mg_Bike).get();
    ASSERT_NE(vehicle, nullptr);
    const eng::Vec3 at = vehicle->transform().position();
    // Places the goat 2.5 units to the vehicle's -x side, facing it, which is near enough for E to
    // board.
    goat().transform().setPositionAndRotation({at.x - 2.5f, 0.3f, at.z}, eng::lookRotation({1, 0, 0}));
    tick(5);
    // Read before the key press, because that press brings up the hint. In the second pass the
    // hint has already been shown, so its capture is skipped.
    const bool firstKey = !KeyHint::shownThisRun();
    key(eng::Key::E);
    if (firstKey) {
      EXPECT_TRUE(KeyHint::shownThisRun()) << "the first key in play shows the key hint";
      e2e::Image hint(capture("key-hint"));
      const e2e::Rgb plate = hint.at(0.21, 0.94, 2);
      EXPECT_LT(plate.luma(), 90) << "the hint's dark plate at the bottom";
    }
    ASSERT_TRUE(until([&] { return gm()->mGameController == c.controller && state() == eGAME_STATE::PlayState; }, 900))
        << "boarded, after the badge of the achievement boarding unlocks";
    // Held until the second call releases it; left down, W would still be pressed when E leaves
    // the vehicle and in the next pass.
    e().input().key(eng::Key::W, true);
    seconds(2.0f);
    e().input().key(eng::Key::W, false);
    EXPECT_GT(glm::distance(vehicle->transform().position(), at), 2.0f) << "W drove it";
    e2e::Image img(capture(c.capture));
    e2e::expectNotBlank(img);
    key(eng::Key::E);
    ASSERT_TRUE(until([&] { return gm()->mGameController == eGAME_CONTROLLER::Character; }, 60)) << "E leaves";
    seconds(1.0f);
  }
}

namespace {

// Window size in pixels, the parameter of the layout tests.
struct Shape {
  int w, h;
};

// The in-game pages on other screen shapes: 16:9, 20:9, 4:3 and portrait, beside the reference.
class ScreenShapes : public Screens, public ::testing::WithParamInterface<Shape> {
 protected:
  std::pair<int, int> windowSize() const override { return {GetParam().w, GetParam().h}; }
  // The size is part of the name, as in "shape-800x1280-pause", so the shapes do not overwrite
  // each other's captures.
  std::string shot(const std::string& page) {
    return capture("shape-" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + "-" + page);
  }
  /// Every image of the page that is shown lies wholly on the screen (or wholly off it, parked),
  /// and square art is drawn square.
  void expectLaidOut(const std::string& rootName) {
    // Finds hidden pages too, so a failure here means the name is missing. For a hidden page the
    // loop below skips every image.
    eng::GameObject* root = e().findIncludingInactive(rootName);
    ASSERT_NE(root, nullptr) << rootName;
    const float W = static_cast<float>(GetParam().w), H = static_cast<float>(GetParam().h);
    std::vector<eng::ui::ScreenImage*> images;
    root->getComponentsInChildren(images, true);
    for (eng::ui::ScreenImage* img : images) {
      if (!img->gameObject().activeInHierarchy() || !img->texture) continue;
      const eng::Rect r = img->screenRect();
      if (r.width <= 1 || r.height <= 1) continue;
      // At width 1280 an image starting at x = 1280 is skipped, but one at x = 1270 and 100 wide
      // is checked and fails, since 1370 is over 1281.
      if (r.x >= W || r.y >= H || r.x + r.width <= 0 || r.y + r.height <= 0) continue;  // parked out of sight
      const std::string& n = img->gameObject().name();
      // One pixel of slack on each side absorbs rounding in the scaled layout.
      EXPECT_GE(r.x, -1) << n;
      EXPECT_GE(r.y, -1) << n;
      EXPECT_LE(r.x + r.width, W + 1) << n;
      EXPECT_LE(r.y + r.height, H + 1) << n;
      if (img->keepSquare) {
        EXPECT_NEAR(r.width, r.height, 0.5f) << n;
      }
    }
    e2e::expectUnsquashed(*root);
  }
};

}  // namespace

// Walks one session through its pages in order: loading, task, play, pause, achievements and
// time-up, then a reloaded scene for level completion. Each page is reached from the one before,
// so a step moved or dropped changes what the later ones see.
TEST_P(ScreenShapes, EveryInGamePageFitsTheScreen) {
  std::string error;
  // The level and mode are chosen before the loading scene starts, because that scene leads on
  // into the game.
  ASSERT_TRUE(content::applyPlayFlag({"village", "timetrial", "1"}, error)) << error;
  PlayerPrefs::SetInt("tutorialIndex", 1);
  e().loadSceneNow("LoadingScene");
  seconds(0.5f);
  shot("loading");
  // There may be no game manager yet while loading, so gm() is tested before the state is read.
  ASSERT_TRUE(until([&] { return gm() && state() != eGAME_STATE::InitialState; }));
  seconds(0.5f);
  shot("task-page");
  expectLaidOut("TaskPageInGame");
  expectLaidOut("TaskPopUp");
  e2e::expectInsidePanel("TaskPanel", {"TaskOK"});
  key(eng::Key::Escape);
  seconds(1.0f);
  shot("play");
  expectLaidOut("InGameUI");
  key(eng::Key::Escape);
  seconds(1.2f);
  shot("pause");
  expectLaidOut("PausePage");
  ASSERT_TRUE(tap("pause_Achievements"));
  seconds(0.5f);
  shot("achievements");
  expectLaidOut("AchievementPopUp");
  e2e::expectInsidePanel("AchievementPanel", {"A_closeBtn"});
  // The popup was opened from the pause page and is closed again, so it does not cover the time-up
  // page.
  ASSERT_TRUE(tap("A_closeBtn"));
  seconds(0.3f);
  gm()->SetToGameOver("test");
  seconds(1.5f);
  shot("time-up");
  expectLaidOut("TimeOut");
  e2e::expectInsidePanel("TimeUpBG", {"TimeUpBGTitleBand", "TU_ScoreBase", "TU_TotalBase", "FB", "Messanger",
                                      "Whatsapp", "TU_Retry", "TU_Home", "TU_Moregames"});
  e().loadSceneNow("Village_Theme");
  tick();
  gm()->SetToInGamePage();
  key(eng::Key::Escape);
  gm()->levelCompleteTimer = 42;
  gm()->startRoutine(gm()->SetToLevelCompleteState());
  seconds(4.2f);
  shot("level-complete");
  expectLaidOut("LevelComplete");
  e2e::expectInsidePanel("LevelCompleteBG", {"LevelCompleteBGTitleBand", "lc_Star_02", "lc_ScoreDisplay",
                                             "lc_TotalScoreDisplay", "lc_Next", "lc_Home", "lc_MoreGame"});
  {
    // Home and More games share a row: the same height, level with each other.
    const eng::Rect home = *eng::ui::findDrawnRect("lc_Home"), more = *eng::ui::findDrawnRect("lc_MoreGame");
    // Equal y and equal height together put both buttons on one row.
    EXPECT_NEAR(home.y, more.y, 0.5f);
    EXPECT_NEAR(home.height, more.height, 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{1280, 800}, Shape{1920, 1080}, Shape{2400, 1080}, Shape{1024, 768},
                                           Shape{800, 1280}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique; "1280x800" meets both.
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The goat with its back to a house: the camera's place behind it is inside the house, so the
// camera is held in front of the wall and the goat stays in view (capture "camera-wall").
TEST_F(Screens, CameraHeldInFrontOfAHouseWallKeepsTheGoatInView) {
  startPlay();
  key(eng::Key::Escape);
  eng::GameObject* house = nullptr;
  // Several objects can share the tag and name, so the house is identified by its position, to
  // within 1 unit.
  for (eng::GameObject* h : e().findAllWithTag("Static"))
    if (h->name() == "House" && glm::distance(h->transform().position(), eng::Vec3(22, 0, -24)) < 1) house = h;
  ASSERT_NE(house, nullptr);
  // West of the house's west wall, looking west: the trailing camera would stand inside the house.
  goat().transform().setPositionAndRotation({17.4f, 0.3f, -24}, eng::lookRotation({-1, 0, 0}));
  // Gives the follow camera time to swing behind the goat's new position before it is measured.
  seconds(1.5f);
  SmoothFollowCamera* cam = gm()->CameraObjScript.get();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->clearance().pulledIn());
  // The goat stands at x = 17.4 looking towards -x, so the camera trails on the +x side; staying
  // below 18.6 keeps it less than 1.2 units behind the goat along x.
  EXPECT_LT(cam->transform().position().x, 18.6f) << "outside the house";
  e2e::Image img(capture("camera-wall"));
  e2e::expectNotBlank(img);
}
