// The vehicle switch: boarding (the goat's jump, its seat, the camera change and its slow motion),
// leaving, the camera views, and the player's shadow. Boarding and leaving act on the vehicle
// boarded or left; the other one is never touched.
#include "camera_input/SmoothFollowCamera.h"
#include "characters/CharacterController.h"
#include "platform/render/Camera.h"
#include "session/GameplayManager.h"
#include "session/ObjectRotationScript.h"
#include "session/PlayerPrefs.h"
#include "session/VehicleDrivingController.h"
#include "ui/SoundHandler.h"

using eng::GameObject;
using eng::ObjectRef;

namespace {

void click() {
  if (SoundHandler* s = SoundHandler::Instance()) s->PlayButtonClick();
}

VehicleDrivingController* drivingOf(const ObjectRef& vehicle) {
  GameObject* v = vehicle.get();
  return v ? v->getComponent<VehicleDrivingController>() : nullptr;
}

}  // namespace

GameObject* GameplayManager::goat() const {
  CharacterController* c = CharacterController::Instance();
  return c ? &c->gameObject() : nullptr;
}

bool GameplayManager::pageHoldsSession() const {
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
  if (_bChangingController) return;
  if (mGameController == eGAME_CONTROLLER::Character) {
    checkForEnablingCarButton();  // boards when a vehicle is near enough, as a touch does
    return;
  }
  click();
  HandleCharacterController(eGAME_CONTROLLER::Character);
}

void GameplayManager::checkForEnablingCarButton() {
  if (mGameController == eGAME_CONTROLLER::Car || mGameController == eGAME_CONTROLLER::Bike) {
    if (GameObject* b = CharacterEnableButton.get(); b && !b->activeSelf()) b->setActive(true);
    return;
  }
  // Boarding belongs to play, on foot, with no boarding under way: a touch on the pause page (or
  // any other page) never boards, as the boarding's own state changes would leave that page up
  // over a running session.
  if (!Session::mayBoard()) return;
  GameObject* g = goat();
  if (!g) return;
  const eng::Vec3 at = g->transform().position();
  const float toCar = mg_Car ? glm::distance(at, mg_Car->transform().position()) : 1000.0f;
  const float toBike = mg_Bike ? glm::distance(at, mg_Bike->transform().position()) : 1000.0f;
  eGAME_CONTROLLER choice;
  if (mg_Car && toCar < 4.5f) {
    if (isTimeTrial() && PlayerPrefs::GetInt(PrefKeys::achievementBool(3)) == 0)
      PlayerPrefs::SetInt(PrefKeys::achievementCurrent(3),
                          saturatingAdd(PlayerPrefs::GetInt(PrefKeys::achievementCurrent(3)), 1));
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
void GameplayManager::HandleCharacterController(eGAME_CONTROLLER mController) {
  CharacterController* c = CharacterController::Instance();
  if (mGameController == eGAME_CONTROLLER::Character) {
    if (mController == eGAME_CONTROLLER::Character) return;
    _bChangingController = true;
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
  if (VehicleDrivingController* v = drivingOf(mGameController == eGAME_CONTROLLER::Car ? mg_Car : mg_Bike))
    v->SetRigidBodyForCar(true);
  mGameController = eGAME_CONTROLLER::Character;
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
  mGameController = controllerState;
  _bChangingController = false;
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

eng::Routine GameplayManager::CameraChangeAfterBadge() {
  while (mGameState == eGAME_STATE::AchievementAnimation) co_await eng::nextFrame();
  InvokeCarEnablingAnimationAfterDelay();  // under a page that came up meanwhile: the view, no slow motion
}

void GameplayManager::ChangeCamera() {
  cameraLookAt = engine().find("CamLookAt");
  SmoothFollowCamera* cam = CameraObjScript.get();
  GameObject* lookAt = cameraLookAt.get();
  const bool car = mGameController == eGAME_CONTROLLER::Car;
  float distance, height, yaw = 0;
  switch (mi_CameraID) {
    case 1:
      distance = car ? 6.5f : 3.0f;
      height = car ? 1.8f : 1.5f;
      break;  // the whole car in view
    case 2:
      distance = car ? 1.2f : 0.65f;
      height = car ? 0.5f : 0.2f;
      break;
    case 3:
      distance = 5.0f;
      height = 1.25f;
      yaw = -10;
      break;
    default:
      return;
  }
  if (cam) {
    cam->distance = distance;
    cam->height = height;
  }
  if (lookAt) lookAt->transform().setLocalEulerAngles({0, yaw, 0});
}

void GameplayManager::RotateCameraOnCarSelect() {
  if (enterState(eGAME_STATE::CameraChangeState, "vehicle selected")) engine().time().timeScale = 0.75f;
}

void GameplayManager::invokeForTimeScaleChannge() {
  // Leaving the camera change gives the time scale back (enterState).
  if (mGameState == eGAME_STATE::CameraChangeState) enterState(eGAME_STATE::PlayState, "camera change over");
}

// Late in each frame: the boarding's camera change eases the field of view and the time scale back.
void GameplayManager::recoverFromCameraChange() {
  eng::Time& time = engine().time();
  if (mGameState == eGAME_STATE::CameraChangeState && time.timeScale < 1) {
    eng::Camera* cam = eng::Camera::main();
    if (cam && cam->fieldOfView < 60) cam->fieldOfView += 0.5f;
    if (mf_TimerForDelay < mf_TargetTimer) {
      mf_TimerForDelay += 0.05f;  // a hold of ten frames, whatever the frame time
      return;
    }
    time.timeScale += 0.02f;
    if (time.timeScale >= 1) {
      if (cam) cam->fieldOfView = 60;
      mf_TimerForDelay = 0;
      time.timeScale = 1;
      enterState(eGAME_STATE::PlayState, "camera change over");
    }
  }
}
