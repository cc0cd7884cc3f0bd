// The session controller: start-up, the tutorial, pause, back keys, endings and the camera-change
// recovery, on the game's own scenes.
#include "camera_input/SmoothFollowCamera.h"
#include "goals/TaskHandler.h"
#include "platform/render/Camera.h"
#include "platform/ui/PulseScale.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/VirtualControls.h"
#include "session/GameTimerHandler.h"
#include "support/GameFixture.h"

namespace {

// Runs sessions on the game's scenes and checks the order of states and pages: start-up, the
// tutorial, the back key, both endings, the recovery after a camera change and the camera views.
// Input goes in as taps, keys or direct calls to the manager, and results are read from the
// manager, the pages and the stored preferences. Pages and buttons react after delays, so the
// waits between steps are part of what is tested. Tests that are not about the tutorial store
// tutorialIndex 1 before play.
class SessionFlow : public GameFixture {
 protected:
  // A missing joystick object or component counts as off.
  bool joystickOn() {
    eng::GameObject* j = gm()->MobileJoystick.get();
    auto* stick = j ? j->getComponent<eng::ui::OnScreenJoystick>() : nullptr;
    return stick && stick->enabled();
  }
  // Depth is the local z, which the tutorial changes to bring a button forward: CameraButton
  // stands at 15 during its step and at 0 afterwards.
  float depthOf(const char* name) { return e().findIncludingInactive(name)->transform().localPosition().z; }
  bool pulsing(const char* name) {
    auto* p = e().findIncludingInactive(name)->getComponent<eng::ui::PulseScale>();
    return p && p->enabled();
  }
};

}  // namespace

TEST_F(SessionFlow, StartUpKeepsTheChosenGoatAndHidesThePages) {
  // Stored before play, because start-up reads the bank from the store; only the session score
  // starts again from 0.
  PlayerPrefs::SetInt("TotalScoreInGame", 1234);
  play("village", "timetrial", 3);
  EXPECT_EQ(e().sceneName(), "Village_Theme");
  EXPECT_EQ(state(), eGAME_STATE::TaskState);
  EXPECT_EQ(e().find("LoadingPage"), nullptr) << "the loading page removed itself";
  // The four goats not chosen must be gone altogether, not just hidden, since the lookup includes
  // inactive objects.
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(e().findIncludingInactive("_Goat" + std::to_string(n)) != nullptr, n == 3) << n;
  for (const char* hidden : {"CharacterEnableButton", "CarEnableButton", "BikeEnableButton", "dLoadingPage", "InGameUI",
                             "PausePage", "TaskPageInGame", "LevelComplete", "TimeOut", "AchievementPopUp",
                             "Instructions", "AchievementButton", "AchievementUnlockHandler"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  EXPECT_TRUE(shown("TaskPopUp"));
  EXPECT_EQ(gm()->m_iTotalScore, 1234);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentScoreForLevel"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("VillageTheme"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("CityTheme"));
  EXPECT_FALSE(joystickOn()) << "off until the tutorial's last step";
  EXPECT_EQ(gm()->ScoringText->transform().position().y, -0.1f);
  // The fraction is cut off: a screen 1280 wide gives 26, not 26.67.
  const int fontSize = e().screenWidth() / 48;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(gm()->UIGUIText[i]->getComponent<eng::ui::ScreenText>()->fontSize, fontSize);
}

TEST_F(SessionFlow, FreeRoamPlaysAtOnceWithTheJoystickOn) {
  play("village", "freeroam", 1);
  EXPECT_EQ(e().sceneName(), "Village_ThemeFreeMode");
  EXPECT_EQ(state(), eGAME_STATE::PlayState);
  EXPECT_TRUE(shown("InGameUI"));
  EXPECT_FALSE(shown("TimeImg"));
  EXPECT_FALSE(shown("TaskPopUp"));
  // The tutorial never runs in free roam, so nothing else would switch the joystick on.
  EXPECT_TRUE(joystickOn());
}

TEST_F(SessionFlow, TheSevenTutorialStepsAndTheirTaps) {
  play();
  ASSERT_TRUE(tap("TaskOK"));
  EXPECT_EQ(state(), eGAME_STATE::PlayState);
  EXPECT_EQ(tCount(), 1);
  EXPECT_TRUE(shown("fadeBG"));
  EXPECT_TRUE(shown("TutorialText"));
  EXPECT_EQ(depthOf("CameraButton"), 15);
  EXPECT_TRUE(pulsing("CameraButton"));

  // Wrong-step taps do nothing; the camera cycles and the third tap (3 back to 1) ends step 1.
  ASSERT_TRUE(tap("PauseButton"));
  EXPECT_EQ(state(), eGAME_STATE::PlayState);
  ASSERT_TRUE(tap("CameraButton"));
  ASSERT_TRUE(tap("CameraButton"));
  EXPECT_EQ(gm()->mi_CameraID, 3);
  EXPECT_EQ(tCount(), 1);
  ASSERT_TRUE(tap("CameraButton"));
  EXPECT_EQ(gm()->mi_CameraID, 1);
  EXPECT_EQ(tCount(), 2);
  EXPECT_FALSE(pulsing("CameraButton"));
  EXPECT_EQ(depthOf("CameraButton"), 0);
  EXPECT_EQ(e().findIncludingInactive("CameraButton")->transform().localScale(), eng::Vec3(0));

  // Step 2: pause (after its press animation), step 3: close the pause page.
  ASSERT_TRUE(tap("PauseButton"));
  // The step counter moves with the tap itself, while the pause is due only after the press
  // animation and is checked 0.3 seconds later.
  EXPECT_EQ(tCount(), 3);
  seconds(0.3f);
  EXPECT_EQ(state(), eGAME_STATE::PauseState);
  EXPECT_TRUE(shown("TaskPageInGame")) << "the panel stays during the tutorial";
  seconds(0.8f);  // the page's entrance lock
  ASSERT_TRUE(tap("pause_Retry"));
  // Buttons act after a delay, so Retry gets time to act before the scene name is checked.
  seconds(0.3f);
  EXPECT_EQ(e().sceneName(), "Village_Theme") << "Retry does nothing during the tutorial";
  ASSERT_TRUE(tap("pause_Close"));
  EXPECT_EQ(tCount(), 4);
  seconds(0.3f);
  EXPECT_EQ(state(), eGAME_STATE::PlayState);

  // Step 4: the panel's arrow twice; step 5: jump; step 6: the joystick.
  ASSERT_TRUE(tap("TaskArrow"));
  seconds(0.8f);
  // The first arrow tap moves the hint text away; the step ends only with the second.
  EXPECT_EQ(e().findIncludingInactive("TutorialText")->transform().localPosition(), eng::Vec3(500, 500, 20));
  ASSERT_TRUE(tap("TaskArrow"));
  EXPECT_EQ(tCount(), 5);
  seconds(0.8f);
  ASSERT_TRUE(tap("Jump Button"));
  EXPECT_EQ(tCount(), 6);
  GameTimerHandler* timer = GameTimerHandler::Instance();
  ASSERT_NE(timer, nullptr);
  // The countdown has already lost time in the earlier steps, so a larger value after the last tap
  // means it was refilled.
  const float before = timer->mf_LevelCompleteTimer;
  ASSERT_TRUE(tap("MobileJoystick"));
  EXPECT_EQ(tCount(), 7);
  EXPECT_EQ(PlayerPrefs::GetInt("tutorialIndex"), 1);
  EXPECT_FALSE(shown("fadeBG"));
  EXPECT_TRUE(joystickOn());
  EXPECT_GT(timer->mf_LevelCompleteTimer, before) << "step 7 gives the full task time back";
  EXPECT_NEAR(timer->mf_LevelCompleteTimer, TaskHandler::Instance()->mTime[0], 0.1f);
}

TEST_F(SessionFlow, BackKeyByState) {
  // The value that the last tutorial step stores. Without it Escape would land in the tutorial's
  // steps instead of pausing at once.
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play();
  key(eng::Key::Escape);  // TaskState: OK
  EXPECT_EQ(state(), eGAME_STATE::PlayState);
  key(eng::Key::Escape);  // PlayState: pause at once
  EXPECT_EQ(state(), eGAME_STATE::PauseState);
  // The click tag names the button that the key stands for, here pause and further down close.
  EXPECT_EQ(gm()->_sButtonClickTag, "PauseButton");
  key(eng::Key::Escape);  // PauseState: close
  seconds(0.2f);
  EXPECT_EQ(state(), eGAME_STATE::PlayState);
  EXPECT_EQ(gm()->_sButtonClickTag, "PauseCloseButton");

  gm()->SetToGameOver("test");
  seconds(1.1f);
  EXPECT_TRUE(shown("TimeOut"));
  key(eng::Key::Escape);  // GameOverState: Retry
  // Retry and Home both lead to LoadingScene; this flag tells them apart, true here and false
  // after the back key on the win page.
  EXPECT_TRUE(GoatMenuHandler::isRetryPress);
  EXPECT_EQ(GlobalVariables::g_sSceneToBeLoaded, "GoatSelectionScene");
  EXPECT_EQ(e().sceneName(), "LoadingScene");
}

TEST_F(SessionFlow, WinPageAfterOneAndAHalfSecondsAndHomeByBackKey) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play();
  key(eng::Key::Escape);
  // The routine runs up to its first wait as soon as it is started, so the state has changed
  // before a frame passes.
  gm()->startRoutine(gm()->SetToLevelCompleteState());
  EXPECT_EQ(state(), eGAME_STATE::GameWinState);
  EXPECT_FALSE(shown("InGameUI"));
  // The two waits bracket the delay: at 1.4 seconds the page is still hidden, at 1.6 it is up.
  seconds(1.4f);
  EXPECT_FALSE(shown("LevelComplete"));
  seconds(0.2f);
  EXPECT_TRUE(shown("LevelComplete"));
  key(eng::Key::Escape);
  EXPECT_FALSE(GoatMenuHandler::isRetryPress);
  EXPECT_EQ(e().sceneName(), "LoadingScene");
}

TEST_F(SessionFlow, CameraChangeRecoveryHoldsTenFramesThenClimbsThirteen) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play();
  key(eng::Key::Escape);
  eng::Camera* cam = eng::Camera::main();
  ASSERT_NE(cam, nullptr);
  cam->fieldOfView = 50;
  gm()->InvokeCarEnablingAnimationAfterDelay();
  EXPECT_EQ(e().time().timeScale, 0.75f);
  int frames = 0;
  // The cap of 100 ends the loop if the state never changes, and the frame count below then fails.
  while (state() == eGAME_STATE::CameraChangeState && frames < 100) {
    tick();
    ++frames;
  }
  // Ten frames of holding and thirteen of climbing; a different step per frame would change this
  // count.
  EXPECT_EQ(frames, 23);
  EXPECT_EQ(e().time().timeScale, 1.0f);
  EXPECT_EQ(cam->fieldOfView, 60);
  EXPECT_EQ(gm()->mf_TimerForDelay, 0);
}

TEST_F(SessionFlow, CameraViewsSetTheFollowCamera) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play();
  // Views 1 and 2 depend on the controller: view 1 keeps 3 behind the goat but 6.5 behind the car.
  // Bike shares the goat's values in view 2. View 3 is the same for goat and car, with a yaw of
  // 350, which is 10 degrees short of a full turn.
  const struct {
    int view;
    eGAME_CONTROLLER controller;
    float distance, height, yaw;
  } cases[] = {
      {1, eGAME_CONTROLLER::Character, 3, 1.5f, 0},    {2, eGAME_CONTROLLER::Character, 0.65f, 0.2f, 0},
      {3, eGAME_CONTROLLER::Character, 5, 1.25f, 350}, {1, eGAME_CONTROLLER::Car, 6.5f, 1.8f, 0},
      {2, eGAME_CONTROLLER::Car, 1.2f, 0.5f, 0},       {3, eGAME_CONTROLLER::Car, 5, 1.25f, 350},
      {2, eGAME_CONTROLLER::Bike, 0.65f, 0.2f, 0},
  };
  for (const auto& c : cases) {
    // Setting the fields directly tests each pair without cycling the views or really changing
    // vehicles.
    gm()->mi_CameraID = c.view;
    gm()->mGameController = c.controller;
    gm()->ChangeCamera();
    SmoothFollowCamera* cam = gm()->CameraObjScript.get();
    EXPECT_FLOAT_EQ(cam->distance, c.distance) << c.view;
    EXPECT_FLOAT_EQ(cam->height, c.height) << c.view;
    EXPECT_NEAR(e().find("CamLookAt")->transform().localEulerAngles().y, c.yaw, 1e-3) << c.view;
  }
}

TEST_F(SessionFlow, SecondFatalEventRunsTheFailRoutineAgain) {
  PlayerPrefs::SetInt("tutorialIndex", 1);
  play();
  key(eng::Key::Escape);
  gm()->SetToGameOver("test");
  seconds(0.5f);
  // A second fatal event, 0.5 seconds after the first. The page is checked 1.1 seconds after the
  // first event and again 1.2 seconds after this one, so both routines have had time to show it.
  gm()->OnTimeUp();
  seconds(0.6f);
  EXPECT_TRUE(shown("TimeOut"));
  seconds(0.6f);
  EXPECT_TRUE(shown("TimeOut"));
  EXPECT_FALSE(shown("InGameUI"));
}
