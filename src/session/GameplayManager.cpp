// Session flow: start-up, states, the tutorial, pause, and the two endings.
#include "session/GameplayManager.h"

#include <algorithm>

#include "camera_input/SmoothFollowCamera.h"
#include "goals/AchievementAnimationScript.h"
#include "goals/AchievementsHandler.h"
#include "goals/TaskHandler.h"
#include "goals/TaskInGamePage.h"
#include "menu/GoatMenuHandler.h"
#include "menu/LoadingPage.h"
#include "pages/PausePageHandler.h"
#include "platform/core/Log.h"
#include "platform/core/Singleton.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/ui/PulseScale.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/VirtualControls.h"
#include "session/GameManager.h"
#include "session/GameTimerHandler.h"
#include "session/PlayerPrefs.h"
#include "session/VehicleDrivingController.h"

using eng::GameObject;
using eng::ObjectRef;

bool isTimeTrial() { return GlobalVariables::mGamePlayMode == eGAMEPLAY_MODE::TIMETRIAL; }

GameplayManager* GameplayManager::Instance() { return eng::lazyInstance<GameplayManager>(); }

eGAME_STATE currentGameState() {
  const GameplayManager* gm = GameplayManager::Instance();
  return gm ? gm->state() : eGAME_STATE::InitialState;
}

eGAME_CONTROLLER currentGameController() {
  const GameplayManager* gm = GameplayManager::Instance();
  return gm ? gm->mGameController : eGAME_CONTROLLER::Character;
}

namespace {

/// Moves a screen element to another depth, keeping its place on the screen.
void setDepth(GameObject* element, float z) {
  if (!element) return;
  eng::Vec3 p = element->transform().localPosition();
  p.z = z;
  element->transform().setLocalPosition(p);
}

}  // namespace

// ---- The state machine.

bool GameplayManager::enterState(eGAME_STATE next, const char* why) {
  const eGAME_STATE from = mGameState;
  if (from == next) return true;
  if (!mayEnter(from, next)) {
    eng::log(std::string("Session state ") + stateName(from) + " stays, not " + stateName(next) + ": " + why);
    return false;
  }
  mGameState = next;
  eng::log(std::string("Session state ") + stateName(from) + " -> " + stateName(next) + ": " + why);
  if (from == eGAME_STATE::CameraChangeState) {
    // The boarding's slow motion belongs to the camera change: whichever way the session leaves
    // it (recovery, an ending, an unlock animation), time runs at full speed again.
    eng::Time& time = engine().time();
    if (time.timeScale > 0 && time.timeScale < 1) time.timeScale = 1;
    if (eng::Camera* cam = eng::Camera::main(); cam && cam->fieldOfView < 60) cam->fieldOfView = 60;
    mf_TimerForDelay = 0;
  }
  return true;
}

// ---- Creation and the first frame.

void GameplayManager::awake() {
  findObjectsByName();
  engine().setKeepScreenAwake(true);
  engine().time().timeScale = 1;  // a scene starts at full speed, whatever the last one left
  if (LoadingPage* page = LoadingPage::Instance()) {
    page->DisableDirectionLight();
    page->listener = gameObject();  // the page tells this controller when it closes
  }

  const int fontSize = engine().screenWidth() / 48;
  for (const ObjectRef& t : UIGUIText)
    if (GameObject* g = t.get())
      if (auto* text = g->getComponent<eng::ui::ScreenText>()) text->fontSize = fontSize;

  const ObjectRef goats[] = {_Goat1, _Goat2, _Goat3, _Goat4, _Goat5};
  const int chosen = GlobalVariables::g_iCurrentGoatSelected;
  if (chosen >= 1 && chosen <= 5) eng::setActive(goats[chosen - 1], true);

  hideAtCreation();

  PlayerPrefs::SetInt(PrefKeys::CurrentScoreForLevel, 0);
  m_iCurrentScore = 0;
  m_iTotalScore = PlayerPrefs::GetInt(PrefKeys::TotalScoreInGame);

  eng::setActive(AchievementButton, false);
  // The pause page's list button serves time trial only, where achievements count.
  if (!isTimeTrial())
    if (GameObject* b = engine().findIncludingInactive("pause_Achievements")) b->setActive(false);
  deleteGoatUnused();
}

void GameplayManager::deleteGoatUnused() {
  // Judges by each goat's own active flag, not by the stored selection, so a goat that the scene
  // already has active survives beside the chosen one.
  for (const ObjectRef* g : {&_Goat1, &_Goat2, &_Goat3, &_Goat4, &_Goat5})
    if (GameObject* goatObj = g->get(); goatObj && !goatObj->activeSelf()) engine().destroy(*goatObj);
}

void GameplayManager::start() {
  eng::setActive(AchievementUnlockHandler, false);
  // Nobody drives yet: both vehicles stand parked.
  for (const ObjectRef* vehicle : {&mg_Car, &mg_Bike})
    if (GameObject* v = vehicle->get())
      if (auto* driving = v->getComponent<VehicleDrivingController>()) driving->SetRigidBodyForCar(true);
  if (GameObject* s = ScoringText.get()) {
    const eng::Vec3 p = s->transform().localPosition();
    s->transform().setLocalPosition({0.5f, -0.1f, p.z});
  }
  ChangeCamera();
  if (GlobalVariables::mGameTheme == eGAME_THEME::CITY)
    PlayerPrefs::SetInt(PrefKeys::CityTheme, 1);
  else
    PlayerPrefs::SetInt(PrefKeys::VillageTheme, 1);
  // The tutorial (whose last step switches the joystick on) runs only in time trial; a free-roam
  // session before it was ever completed would otherwise leave a touch player unable to move.
  if (!IsTutorialComplete() && isTimeTrial()) setJoystickInput(false);
}

// Switches the joystick component and not its object, so the stick's image stays on the screen for
// the tutorial to point at while touches are ignored.
void GameplayManager::setJoystickInput(bool on) {
  if (GameObject* j = MobileJoystick.get())
    if (auto* stick = j->getComponent<eng::ui::OnScreenJoystick>()) stick->setEnabled(on);
}

// ---- Entering play.

void GameplayManager::SetToInGamePage() {
  if (isTimeTrial()) {
    if (TaskHandler* t = TaskHandler::Instance()) {
      t->targetTexts.assign(UIGUIText.begin(), UIGUIText.begin() + std::min<size_t>(4, UIGUIText.size()));
      t->resetTask();
    }
    enterState(eGAME_STATE::TaskState, "task page");
    eng::setActive(TaskPopUp, true);
  } else {
    eng::setActive(TimerBase, false);
    eng::setActive(Instructions, false);
    enterState(eGAME_STATE::PlayState, "free roam starts");
    eng::setActive(InGameUI, true);
  }
}

void GameplayManager::InGameUIEnable() {
  if (!enterState(eGAME_STATE::PlayState, "task page closed")) return;
  eng::setActive(InGameUI, true);
  if (isTimeTrial()) eng::setActive(TaskPageInGame, true);
  if (GameManager* gm = GameManager::Instance()) SetToAnimation(gm->tCount);
}

bool GameplayManager::IsTutorialComplete() const { return PlayerPrefs::GetInt(PrefKeys::tutorialIndex) != 0; }

// ---- Tutorial.

void GameplayManager::ShowToturial(bool isEnable) {
  eng::setActive(fadeBG, isEnable);
  eng::setActive(TutorialText, isEnable);
}

void GameplayManager::setPulse(GameObject* element, bool on) {
  if (!element) return;
  auto* pulse = element->getComponent<eng::ui::PulseScale>();
  if (!pulse) pulse = &element->addComponent<eng::ui::PulseScale>();
  pulse->realTime = true;  // the pause page's close button pulses over a world that stands still
  if (on) {
    pulse->setEnabled(false);  // re-take the rest scale
    pulse->setEnabled(true);
  } else {
    pulse->setEnabled(false);
    element->transform().setLocalScale({0, 0, 0});  // the image's resting size
  }
}

void GameplayManager::SetToPosition(GameObject* goFirst, GameObject* goSecond, eng::Vec2 pos, int tIndex,
                                    float defaultzPos) {
  if (GameObject* hint = TutorialText.get()) {
    hint->transform().setLocalPosition({pos.x, pos.y, 20});
    if (auto* img = hint->getComponent<eng::ui::ScreenImage>())
      if (tIndex >= 0 && tIndex < static_cast<int>(TutorialTexture.size())) img->texture = TutorialTexture[tIndex];
  }
  setDepth(goFirst, defaultzPos);
  setDepth(goSecond, 15);
}

// Each step from 2 on first undoes the one before it, so the steps must run in order; skipping one
// would leave its element raised and pulsing. The picture index is the step less one: step 3 shows
// picture 2, puts the pause button back to depth 0 and raises the close button to 15.
void GameplayManager::SetToAnimation(int aIndex) {
  if (IsTutorialComplete()) return;
  TaskInGamePage* panel = TaskInGamePage::Instance();
  // The arrow is null when there is no task panel; step 4 then still moves the hint, and the depth
  // and pulse helpers ignore the missing element.
  GameObject* arrow = panel ? panel->g_Btn_Arrow.get() : nullptr;
  switch (aIndex) {
    case 1:
      ShowToturial(true);
      if (GameObject* hint = TutorialText.get()) {
        hint->transform().setLocalPosition({0.63f, 0.57f, 15});
        if (auto* img = hint->getComponent<eng::ui::ScreenImage>(); img && !TutorialTexture.empty())
          img->texture = TutorialTexture[0];
      }
      setDepth(CameraButton.get(), 15);
      setPulse(CameraButton.get(), true);
      break;
    case 2:
      SetToPosition(CameraButton.get(), PauseButton.get(), {0.64f, 0.66f}, 1, 0);
      setPulse(CameraButton.get(), false);
      setPulse(PauseButton.get(), true);
      break;
    case 3:
      SetToPosition(PauseButton.get(), pause_Close.get(), {0.57f, 0.57f}, 2, 0);
      setPulse(PauseButton.get(), false);
      setPulse(pause_Close.get(), true);
      break;
    case 4:
      // The last two numbers are the picture index and the resting depth of the element being
      // left. The close button rests at 2 and the arrow at 4, while the other taught elements
      // return to 0.
      SetToPosition(pause_Close.get(), arrow, {0.365f, 0.7f}, 3, 2);
      setPulse(pause_Close.get(), false);
      setPulse(arrow, true);
      break;
    case 5:
      SetToPosition(arrow, JumpButton.get(), {0.61f, 0.13f}, 4, 4);
      setPulse(arrow, false);
      setPulse(JumpButton.get(), true);
      break;
    case 6:
      SetToPosition(JumpButton.get(), MobileJoystick.get(), {0.09f, 0.15f}, 5, 0);
      setPulse(JumpButton.get(), false);
      setPulse(MobileJoystick.get(), true);
      break;
    // The last step clears the hint, gives the joystick back and stores the completion flag, after
    // which every call of this method returns early.
    case 7:
      ShowToturial(false);
      setDepth(MobileJoystick.get(), 0);
      setJoystickInput(true);
      setPulse(MobileJoystick.get(), false);
      PlayerPrefs::SetInt(PrefKeys::tutorialIndex, 1);
      // Reloads the current task's time, so the seconds that ran off during the tutorial are given
      // back.
      if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->StartCountDown();
      break;
    default:
      break;
  }
}

// ---- Pause.

void GameplayManager::EnablePausePage() {
  eng::AdvertService::showInterstitial("pause");
  if (GameObject* page = PausePage.get())
    if (auto* handler = page->getComponent<PausePageHandler>()) handler->listener = gameObject();
  eng::setActive(PausePage, true);
  enterState(eGAME_STATE::PauseState, "pause page");
  holdWorld();
  eng::setActive(InGameUI, false);
  eng::setActive(TimerBase, false);
  // During the tutorial the panel stays, so its arrow can be taught next.
  if (IsTutorialComplete()) eng::setActive(TaskPageInGame, false);
}

void GameplayManager::onApplicationPause(bool paused) {
  // Only where the pause page can be closed again: mid-tutorial its close button waits for its
  // own step, so the session is left as it is there.
  if (!paused || mGameState != eGAME_STATE::PlayState || !IsTutorialComplete()) return;
  // Records the same tag as a press of the pause button, so the session looks alike whichever way
  // the page was opened.
  _sButtonClickTag = GlobalVariables::g_sPauseButton;
  EnablePausePage();
}

void GameplayManager::ClosePausePage() {
  eng::setActive(InGameUI, true);
  if (isTimeTrial()) {
    eng::setActive(TimerBase, true);
    eng::setActive(TaskPageInGame, true);
  }
  GameObject* page = PausePage.get();
  if (auto* handler = page ? page->getComponent<PausePageHandler>() : nullptr) {
    handler->listener = gameObject();
    handler->AnimateButtonAndDisable();
  } else {
    // No page animation to wait for: finish closing at once.
    if (mGameState == eGAME_STATE::PauseState) enterState(eGAME_STATE::PlayState, "pause page closed");
    releaseWorldOutsidePages();
    GlobalVariables::g_bIsAnimationAvailable = false;
    eng::setActive(PausePage, false);
  }
}

void GameplayManager::holdWorld() {
  if (worldHeld()) return;
  eng::Time& time = engine().time();
  heldTimeScale_ = time.timeScale;
  time.timeScale = 0;
}

void GameplayManager::releaseWorldOutsidePages() {
  // The achievements list opens from the pause page: the world waits on under it.
  if (!worldHeld() || mGameState == eGAME_STATE::PauseState || mGameState == eGAME_STATE::ShowAchievement) return;
  engine().time().timeScale = heldTimeScale_;
  heldTimeScale_ = -1;
}

void GameplayManager::onDestroy() {
  // Leaving the scene (Home, Retry, any load) leaves neither the pause's hold nor the boarding's
  // slow motion to the next scene.
  engine().time().timeScale = 1;
  heldTimeScale_ = -1;
}

void GameplayManager::receive(const PausePageBackMessage&) {
  _sButtonClickTag = GlobalVariables::g_sPauseClose;
  ClosePausePage();
}

void GameplayManager::receive(const PausePageClosedMessage&) {
  // Only the pause page's own state goes back to play: a session that ended meanwhile stays ended.
  if (mGameState == eGAME_STATE::PauseState) enterState(eGAME_STATE::PlayState, "pause page closed");
  releaseWorldOutsidePages();
}

// ---- Endings.

bool GameplayManager::SetToGameOver(const char* why) {
  if (isEnded(mGameState) || !enterState(eGAME_STATE::GameOverState, why)) return false;
  OnTimeUp();
  return true;
}

bool GameplayManager::SetToGameWin(const char* why) {
  if (isEnded(mGameState) || !enterState(eGAME_STATE::GameWinState, why)) return false;
  startRoutine(SetToLevelCompleteState());
  return true;
}

// The state has already changed when the routine starts, so play is over during its one-second
// wait. The tutorial overlay goes at once, in case time ran out in the middle of a step.
void GameplayManager::OnTimeUp() {
  startRoutine(SetToLevelFailState());
  ShowToturial(false);
}

eng::Routine GameplayManager::SetToLevelFailState() {
  co_await eng::wait(1.0f);
  eng::setActive(InGameUI, false);
  eng::setActive(TimeOut, true);
}

eng::Routine GameplayManager::SetToLevelCompleteState() {
  // A session already lost keeps its time-up page.
  if (!enterState(eGAME_STATE::GameWinState, "all tasks done")) co_return;
  eng::setActive(InGameUI, false);
  co_await eng::wait(1.5f);
  eng::setActive(LevelComplete, true);
}

void GameplayManager::ButtonClickAnimationComplete() {
  const std::string& tag = _sButtonClickTag;
  if (tag == GlobalVariables::g_sPauseButton) {
    // The pause button's pop takes a moment: a session that ended meanwhile (the countdown, a fall)
    // keeps its own page rather than a pause page over it that would take it back to play.
    if (mGameState == eGAME_STATE::PlayState) EnablePausePage();
  } else if (tag == GlobalVariables::g_sRetryButton || tag == GlobalVariables::g_sHomeButton) {
    if (tag == GlobalVariables::g_sRetryButton) GoatMenuHandler::isRetryPress = true;
    GlobalVariables::g_sSceneToBeLoaded = "GoatSelectionScene";
    engine().loadScene("LoadingScene");
  } else if (tag == GlobalVariables::g_sPauseClose) {
    ClosePausePage();
  }
}

// ---- Late in the frame: the pages' hold, the camera-change recovery and the achievement check.

void GameplayManager::lateUpdate() {
  releaseWorldOutsidePages();  // whichever way the session left the paused pages
  recoverFromCameraChange();
  if (isTimeTrial() && mGameState == eGAME_STATE::PlayState) checkForAchievementsComplete();
}

// Achievements are numbered from 1. One is unlocked when its stored count reaches its target, so 5
// of 5 qualifies and 4 of 5 does not.
void GameplayManager::checkForAchievementsComplete() {
  if (!AchievementsHandler::Instance()) return;
  for (int n = 1; n <= m_iTotalAchievements; ++n) {
    if (PlayerPrefs::GetInt(PrefKeys::achievementBool(n)) != 0) continue;
    if (PlayerPrefs::GetInt(PrefKeys::achievementCurrent(n)) >= PlayerPrefs::GetInt(PrefKeys::achievementTarget(n))) {
      // The flag is stored before the animation is requested, so later frames skip this
      // achievement and it is announced once.
      PlayerPrefs::SetInt(PrefKeys::achievementBool(n), 1);
      ShowAchievementUnlock(n);
    }
  }
}

void GameplayManager::ShowAchievementUnlock(int n) {
  if (AchievementAnimationScript* a = AchievementAnimationScript::Instance()) {
    // Set before the start, so the started and finished messages come back here. They take the
    // state out of PlayState and return it, which holds the countdown for the length of the
    // animation.
    a->listener = gameObject();
    a->StartAnimationForAchievements(n);
  }
}

void GameplayManager::receive(const AchievementAnimationStartedMessage&) {
  const eGAME_STATE from = mGameState;
  if (from != eGAME_STATE::AchievementAnimation && enterState(eGAME_STATE::AchievementAnimation, "unlock animation"))
    interrupted_ = from;
}

void GameplayManager::receive(const AchievementAnimationFinishedMessage&) {
  // Back to what the badge interrupted, if the session is still in the badge's hold: an ending (or
  // anything else) meanwhile stands. The camera change's slow motion ended with the interruption.
  if (mGameState != eGAME_STATE::AchievementAnimation) return;
  const eGAME_STATE back = interrupted_ == eGAME_STATE::CameraChangeState ? eGAME_STATE::PlayState : interrupted_;
  if (!enterState(back, "unlock animation over")) enterState(eGAME_STATE::PlayState, "unlock animation over");
}

void GameplayManager::SetToTaskHandler(int tindex, int missionTask, int totalTask) {
  TaskHandler* t = TaskHandler::Instance();
  if (!t || tindex < 0 || tindex >= static_cast<int>(t->TASK.size())) return;
  if (missionTask >= totalTask) {
    t->TASK[tindex] = "1";
    PlayerPrefs::SetInt(PrefKeys::LevelDone, 1);
  }
  for (const std::string& mark : t->TASK)
    if (mark != "1") return;
  SetToGameWin("all tasks done");
}
