// In-game taps by session state, the vehicle switching and the camera views.
#include "camera_input/SmooothFollowCamera.h"
#include "characters/CharacterController.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/ui/ScreenImage.h"
#include "session/GameManager.h"
#include "session/GameplayManager.h"
#include "session/ObjectRotationScript.h"
#include "session/PlayerPrefs.h"
#include "session/VehicleDrivingController.h"
#include "ui/ButtonScalingAnimation.h"
#include "ui/SoundHandler.h"

using eng::GameObject;
using eng::ObjectRef;

namespace {

void click() {
  if (SoundHandler* s = SoundHandler::Instance()) s->PlayButtonClick();
}

// With no GameManager the step reads 0, which matches none of the steps InputHandler tests for, so
// no tutorial-only tap is accepted by accident.
int tutorialStep() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->tCount : 0;
}

VehicleDrivingController* drivingOf(const ObjectRef& vehicle) {
  GameObject* v = vehicle.get();
  return v ? v->getComponent<VehicleDrivingController>() : nullptr;
}

}  // namespace

// Null while no CharacterController exists; checkForEnablingCarButton then gives up before it
// measures any distance.
GameObject* GameplayManager::goat() const {
  CharacterController* c = CharacterController::Instance();
  return c ? &c->gameObject() : nullptr;
}

// A button counts only while its whole parent chain is active, so one on a hidden page cannot
// catch a tap meant for what is on screen. The hit area is the screen rectangle of its
// ScreenImage; an empty reference or an object without that component is a miss.
bool GameplayManager::hitButton(const ObjectRef& button, eng::Vec2 pos) const {
  GameObject* b = button.get();
  if (!b || !b->activeInHierarchy()) return false;
  auto* img = b->getComponent<eng::ui::ScreenImage>();
  return img && img->screenRect().contains(pos);
}

// Switches only the image component; the jump button's object stays active.
void GameplayManager::setJumpImage(bool on) {
  if (GameObject* j = JumpButton.get())
    if (auto* img = j->getComponent<eng::ui::ScreenImage>()) img->setEnabled(on);
}

void GameplayManager::update() {
  eng::Input& in = engine().input();
  if (mGameState == eGAME_STATE::PlayState && in.backKeyDown()) {
    _sButtonClickTag = GlobalVariables::g_sPauseButton;
    EnablePausePage();
  }
  // E on the keyboard or a gamepad's south button: the same as the on-screen vehicle buttons.
  if (mGameState == eGAME_STATE::PlayState && in.buttonDown(eng::StandardButton::Board)) BoardOrLeaveVehicle();
  // The back and board keys are polled above this return because they must work in frames without
  // a touch.
  if (in.touchCount() == 0) return;
  const eng::Touch& first = in.touch(0);
  if (first.phase == eng::TouchPhase::Began) InputHandler(first.position);
  // Runs in each frame with a touch down, not just on the first one, so a goat steered by a held
  // finger boards as soon as it comes within range.
  checkForEnablingCarButton();
}

// The tag is stored before the null check, so it is set even when there is no button to animate.
// The animation component is added on the first press and reused afterwards.
void GameplayManager::pressAnimation(GameObject* button, const std::string& tag) {
  _sButtonClickTag = tag;
  if (!button) return;
  auto* pop = button->getComponent<ButtonScalingAnimation>();
  if (!pop) pop = &button->addComponent<ButtonScalingAnimation>();
  pop->OnButtonClick(gameObject());
}

void GameplayManager::InputHandler(eng::Vec2 pos) {
  if (GlobalVariables::g_bIsAnimationAvaliable) return;
  const bool tutorialDone = IsTutorialComplete();
  auto tutorialTo = [this](int step) {
    if (GameManager* gm = GameManager::Instance()) gm->tCount = step;
    SetToAnimation(step);
  };
  switch (mGameState) {
    case eGAME_STATE::PlayState: {
      // The tutorial's jump and joystick steps let the tap go on to the buttons below.
      if (tutorialStep() == 5 && hitButton(JumpButton, pos)) {
        click();
        tutorialTo(6);
      }
      if (tutorialStep() == 6 && hitButton(MobileJoystick, pos)) {
        click();
        tutorialTo(7);
      }
      if (hitButton(CharacterEnableButton, pos)) {
        click();
        HandleCharacterController(eGAME_CONTROLLER::Character);
        return;
      }
      if ((tutorialDone || tutorialStep() == 2) && hitButton(PauseButton, pos)) {
        click();
        pressAnimation(PauseButton.get(), GlobalVariables::g_sPauseButton);
        tutorialTo(3);
        return;
      }
      if ((tutorialDone || tutorialStep() == 1) && hitButton(CameraButton, pos)) {
        click();
        if (++mi_CameraID > 3) {
          mi_CameraID = 1;
          if (!tutorialDone) tutorialTo(2);
        }
        ChangeCamera();
        return;
      }
      break;
    }
    case eGAME_STATE::ShowAchievement:
      if (isTimeTrial() && hitButton(A_closeBtn, pos)) {
        click();
        eng::setActive(AchievementPopUp, false);
        enterState(eGAME_STATE::PlayState, "achievements list closed");
        eng::setActive(InGameUI, true);
        return;
      }
      if (Instructions.get() && Instructions->activeInHierarchy() && hitButton(I_Close, pos)) {
        click();
        eng::setActive(Instructions, false);
        enterState(eGAME_STATE::PlayState, "instructions closed");
        eng::setActive(InGameUI, true);
        return;
      }
      break;
    case eGAME_STATE::GameOverState:
      if (hitButton(TU_RetryButton, pos)) {
        eng::AdvertService::showInterstitial("levelfail");
        click();
        pressAnimation(TU_RetryButton.get(), GlobalVariables::g_sRetryButton);
      } else if (hitButton(TU_HomeButton, pos)) {
        eng::AdvertService::showInterstitial("levelfail");
        click();
        pressAnimation(TU_HomeButton.get(), GlobalVariables::g_sHomeButton);
      } else if (hitButton(TU_MG, pos)) {
        click();
        _sButtonClickTag = GlobalVariables::g_sMoreGamesButton;
        moregames();
      }
      if (hitButton(TU_FB, pos)) {
        click();
        _sButtonClickTag = GlobalVariables::g_sFBButton;
      }
      break;
    case eGAME_STATE::PauseState:
      if (tutorialDone && hitButton(pause_RetryButton, pos)) {
        eng::AdvertService::showInterstitial("pause");
        click();
        pressAnimation(pause_RetryButton.get(), GlobalVariables::g_sRetryButton);
        return;
      }
      if (tutorialDone && hitButton(pause_HomeButton, pos)) {
        eng::AdvertService::showInterstitial("pause");
        click();
        pressAnimation(pause_HomeButton.get(), GlobalVariables::g_sHomeButton);
        return;
      }
      if (tutorialDone && hitButton(pause_MG, pos)) {
        click();
        _sButtonClickTag = GlobalVariables::g_sMoreGamesButton;
        moregames();
        return;
      }
      // The achievements list opens from the pause page (time trial, where achievements count).
      if (tutorialDone && isTimeTrial() && hitButton(ObjectRef(engine().findIncludingInactive("pause_Achievements")), pos)) {
        click();
        eng::setActive(PausePage, false);
        eng::setActive(TimerBase, true);  // under the hidden head-up display, so closing the list restores it whole
        eng::setActive(TaskPageInGame, true);
        eng::setActive(AchievementPopUp, true);
        enterState(eGAME_STATE::ShowAchievement, "achievements list");
        return;
      }
      if ((tutorialDone || tutorialStep() == 3) && hitButton(pause_Close, pos)) {
        click();
        pressAnimation(pause_Close.get(), GlobalVariables::g_sPauseClose);
        tutorialTo(4);
        return;
      }
      break;
    default:
      break;
  }
}

// ---- Vehicles.

bool GameplayManager::pageHoldsSession() const {
  // AchievementAnimation is left out because it ends without the player; the boarding steps test
  // for it separately and wait.
  switch (mGameState) {
    case eGAME_STATE::PauseState:
    case eGAME_STATE::GameOverState:
    case eGAME_STATE::GameWinState:
    case eGAME_STATE::ShowAchievement:
    case eGAME_STATE::TaskState:
      return true;
    default:
      return false;
  }
}

void GameplayManager::BoardOrLeaveVehicle() {
  // A press during the boarding jump is dropped, otherwise it would start a second boarding
  // routine.
  if (_bChangingContoller) return;
  if (mGameContoller == eGAME_CONTROLLER::Character) {
    checkForEnablingCarButton();  // boards when a vehicle is near enough, as a touch does
    return;
  }
  click();
  HandleCharacterController(eGAME_CONTROLLER::Character);
}

void GameplayManager::checkForEnablingCarButton() {
  if (mGameContoller == eGAME_CONTROLLER::Car || mGameContoller == eGAME_CONTROLLER::Bike) {
    if (GameObject* b = CharacterEnableButton.get(); b && !b->activeSelf()) b->setActive(true);
    return;
  }
  if (_bChangingContoller) return;
  // Boarding belongs to play: a touch on the pause page (or any other page) never boards, as the
  // boarding's own state changes would leave that page up over a running session.
  if (mGameState != eGAME_STATE::PlayState) return;
  GameObject* g = goat();
  if (!g) return;
  const eng::Vec3 at = g->transform().position();
  const float toCar = mg_Car ? glm::distance(at, mg_Car->transform().position()) : 1000.0f;
  const float toBike = mg_Bike ? glm::distance(at, mg_Bike->transform().position()) : 1000.0f;
  eGAME_CONTROLLER choice;
  if (mg_Car && toCar < 4.5f) {
    if (isTimeTrial() && PlayerPrefs::GetInt(PrefKeys::achievementBool(3)) == 0)
      PlayerPrefs::SetInt(PrefKeys::achievementCurrent(3), saturatingAdd(PlayerPrefs::GetInt(PrefKeys::achievementCurrent(3)), 1));
    choice = eGAME_CONTROLLER::Car;
  } else if (toBike < 4.0f) {
    choice = eGAME_CONTROLLER::Bike;
  } else {
    if (mb_ButtonEnable) {
      mb_ButtonEnable = false;
      eng::setActive(CarEnableButton, false);
      eng::setActive(CharacterEnableButton, false);
    }
    return;
  }
  setJumpImage(false);
  mb_ButtonEnable = true;
  showVehicleIndicator(choice);
  eng::setActive(CharacterEnableButton, false);
  HandleCharacterController(choice);
}

void GameplayManager::showVehicleIndicator(eGAME_CONTROLLER vehicle) {
  // One indicator serves both vehicles: on the bike it wears the bike's icon, the picture of the
  // bike button that is never shown itself.
  GameObject* indicator = CarEnableButton.get();
  if (auto* img = indicator ? indicator->getComponent<eng::ui::ScreenImage>() : nullptr) {
    if (!carIcon_) carIcon_ = img->texture;
    eng::TexturePtr icon = carIcon_;
    if (GameObject* bike = BikeEnableButton.get(); bike && vehicle == eGAME_CONTROLLER::Bike)
      if (auto* bikeImg = bike->getComponent<eng::ui::ScreenImage>(); bikeImg && bikeImg->texture) icon = bikeImg->texture;
    img->texture = icon;
  }
  eng::setActive(CarEnableButton, true);
}

void GameplayManager::HandleCharacterController(eGAME_CONTROLLER mController) {
  CharacterController* c = CharacterController::Instance();
  if (mGameContoller == eGAME_CONTROLLER::Character) {
    if (mController == eGAME_CONTROLLER::Character) return;
    _bChangingContoller = true;
    if (VehicleDrivingController* v = drivingOf(mController == eGAME_CONTROLLER::Car ? mg_Car : mg_Bike))
      v->SetRigidBodyForCar(false);
    if (c) {
      c->Jump();
      c->DisableCollider();
    }
    startRoutine(EnableParticleForCarEnabling(0.4f, mController));
    return;
  }
  if (c) c->DisableCarDrivingAnimation();
  // The vehicle left is the one that stops (parked, no input); the other one is not touched.
  if (VehicleDrivingController* v = drivingOf(mGameContoller == eGAME_CONTROLLER::Car ? mg_Car : mg_Bike))
    v->SetRigidBodyForCar(true);
  mGameContoller = eGAME_CONTROLLER::Character;
  if (c) c->gameObject().setParent(nullptr, true);
  setJumpImage(true);
  ChangeCamera();
  showPlayerShadow(true);
}

// The player goat's own blob shadow (not the first "Goat_Shadow" in the scene, which may be a
// rival goat's): hidden while the goat sits in a vehicle.
void GameplayManager::showPlayerShadow(bool show) {
  CharacterController* c = CharacterController::Instance();
  if (!c) return;
  if (GameObject* shadow = c->gameObject().findDescendant("Goat_Shadow")) shadow->setActive(show);
}

eng::Routine GameplayManager::EnableParticleForCarEnabling(float delaytime, eGAME_CONTROLLER controllerState) {
  co_await eng::wait(delaytime);
  mGameContoller = controllerState;
  _bChangingContoller = false;
  showPlayerShadow(false);
  // A page that came up during the jump (pause, an ending) keeps its state: taking the session
  // back to play under it would leave that page up over a running session. Boarding the car can
  // also unlock an achievement: its badge keeps its whole hold (the session waits in
  // AchievementAnimation), and the camera change of the boarding follows once it has ended.
  if (mGameState == eGAME_STATE::PlayState) enterState(eGAME_STATE::CameraChangeState, "boarded");
  CharacterController* c = CharacterController::Instance();
  if (controllerState == eGAME_CONTROLLER::Car || controllerState == eGAME_CONTROLLER::Bike) {
    GameObject* vehicle = (controllerState == eGAME_CONTROLLER::Car ? mg_Car : mg_Bike).get();
    if (vehicle) {
      if (c) c->gameObject().setParent(vehicle, true);
      if (auto* turn = vehicle->getComponent<ObjectRotationScript>()) turn->RotateCarForAnimation();
    }
  }
  if (VehicleDrivingController* v = drivingOf(controllerState == eGAME_CONTROLLER::Car ? mg_Car : mg_Bike))
    v->SetRigidBodyForCar(false);
  if (c) c->EnableCarDrivingAnimation();
  invoke("InvokeCarEnablingAnimationAfterDelay", 0.8f, [this] { InvokeCarEnablingAnimationAfterDelay(); });
}

void GameplayManager::InvokeCarEnablingAnimationAfterDelay() {
  if (mGameState == eGAME_STATE::AchievementAnimation) {
    startRoutine(CameraChangeAfterBadge());
    return;
  }
  // Under a page (paused, ended) the view is applied without the slow-motion change.
  if (!pageHoldsSession() && enterState(eGAME_STATE::CameraChangeState, "boarding camera change"))
    engine().time().timeScale = 0.75f;
  ChangeCamera();
}

// Checks the state once a frame. By the time it calls back, the state is no longer
// AchievementAnimation, so the call goes through to the camera and does not start this routine
// again.
eng::Routine GameplayManager::CameraChangeAfterBadge() {
  while (mGameState == eGAME_STATE::AchievementAnimation) co_await eng::nextFrame();
  InvokeCarEnablingAnimationAfterDelay();  // under a page that came up meanwhile: the view, no slow motion
}

// Applies view mi_CameraID for the current mode, so it has to be called again after a change of
// either one.
void GameplayManager::ChangeCamera() {
  cameraLookAt = engine().find("CamLookAt");
  SmooothFollowCamera* cam = CameraObjScript.get();
  GameObject* lookAt = cameraLookAt.get();
  // Only the car has its own distances; the bike shares those of the goat on foot.
  const bool car = mGameContoller == eGAME_CONTROLLER::Car;
  float distance, height, yaw = 0;
  switch (mi_CameraID) {
    case 1: distance = car ? 6.5f : 3.0f; height = car ? 1.8f : 1.5f; break;  // the whole car in view
    case 2: distance = car ? 1.2f : 0.65f; height = car ? 0.5f : 0.2f; break;
    // The same for all modes, and the only view with a yaw; the others write 0, which clears the
    // -10 when the cycle moves on.
    case 3: distance = 5.0f; height = 1.25f; yaw = -10; break;
    // An unknown view leaves the camera as it was, and keeps the unset distance and height from
    // being used.
    default: return;
  }
  if (cam) {
    cam->distance = distance;
    cam->height = height;
  }
  if (lookAt) lookAt->transform().setLocalEulerAngles({0, yaw, 0});
}

void GameplayManager::moregames() { eng::AdvertService::openMoreGames(); }

void GameplayManager::RotateCameraOnCarSelect() {
  if (enterState(eGAME_STATE::CameraChangeState, "vehicle selected")) engine().time().timeScale = 0.75f;
}

void GameplayManager::invokeForTimeScaleChannge() {
  // Leaving the camera change gives the time scale back (enterState).
  if (mGameState == eGAME_STATE::CameraChangeState) enterState(eGAME_STATE::PlayState, "camera change over");
}
