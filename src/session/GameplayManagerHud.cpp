// The head-up display's bindings: its elements and the pages found by name (elements()), the taps
// by session state, the back and board keys, the press animations, the jump image and the vehicle
// indicator.
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/ui/ScreenImage.h"
#include "session/GameManager.h"
#include "session/GameplayManager.h"
#include "ui/ButtonScalingAnimation.h"
#include "ui/SoundHandler.h"

using eng::GameObject;
using eng::ObjectRef;

namespace {

void click() {
  if (SoundHandler* s = SoundHandler::Instance()) s->PlayButtonClick();
}

// Without a GameManager the step reads 0, which matches none of the steps tested below (1, 2, 3, 5
// and 6), so the buttons opened by a tutorial step stay closed.
int tutorialStep() {
  GameManager* gm = GameManager::Instance();
  return gm ? gm->tCount : 0;
}

}  // namespace

// Fills the element members by the names in elements(), then UIGUIText from its own list. Keep
// that list's order: the four targets come first and the four panel counts after them.
void GameplayManager::findObjectsByName() {
  eng::bindElements(*this, nullptr);
  static constexpr std::string_view kTaskTexts[] = {"TaskTarget0", "TaskTarget1", "TaskTarget2", "TaskTarget3",
                                                    "PanelCount0", "PanelCount1", "PanelCount2", "PanelCount3"};
  eng::bindListByName(UIGUIText, kTaskTexts, engine(), nullptr, typeName());
}

// Needs the members bound first, as it hides whatever these refs point to at the time of the call.
// The list holds pointers because an initializer list cannot hold references, and this way no ref
// is copied.
void GameplayManager::hideAtCreation() {
  for (const ObjectRef* o :
       {&CharacterEnableButton, &CarEnableButton, &BikeEnableButton, &dLoadingPage, &InGameUI, &TaskPopUp, &PausePage,
        &TaskPageInGame, &LevelComplete, &TimeOut, &AchievementPopUp, &Instructions})
    eng::setActive(*o, false);
}

// An empty ref, a button hidden by itself or through a parent, and an object without a ScreenImage
// all count as not hit. Page buttons therefore need no page check of their own: hiding the page is
// enough. The image's enabled flag is not tested here.
bool GameplayManager::hitButton(const ObjectRef& button, eng::Vec2 pos) const {
  GameObject* b = button.get();
  if (!b || !b->activeInHierarchy()) return false;
  auto* img = b->getComponent<eng::ui::ScreenImage>();
  return img && img->screenRect().contains(pos);
}

// Switches only the picture. The button object stays active, so hitButton's active test still
// passes for it.
void GameplayManager::setJumpImage(bool on) {
  if (GameObject* j = JumpButton.get())
    if (auto* img = j->getComponent<eng::ui::ScreenImage>()) img->setEnabled(on);
}

// The keys come before the touch check, so pausing and boarding work with no finger on the screen.
// mGameState is read again for the board key because the pause just above may have changed it.
void GameplayManager::update() {
  eng::Input& in = engine().input();
  if (mGameState == eGAME_STATE::PlayState && in.backKeyDown()) {
    _sButtonClickTag = GlobalVariables::g_sPauseButton;
    EnablePausePage();
  }
  // E on the keyboard or a gamepad's south button: the same as the on-screen vehicle buttons.
  if (mGameState == eGAME_STATE::PlayState && in.buttonDown(eng::StandardButton::Board)) BoardOrLeaveVehicle();
  if (in.touchCount() == 0) return;
  const eng::Touch& first = in.touch(0);
  // Only the first finger's landing counts as a tap; holding or dragging it does not press buttons
  // again.
  if (first.phase == eng::TouchPhase::Began) InputHandler(first.position);
  // Runs on every frame with a touch, not just the first, so a goat steered with the finger held
  // down boards as soon as it comes within reach of a vehicle.
  checkForEnablingCarButton();
}

// The tag is stored before the null check, so the choice is recorded even when there is no button
// to animate. The animation component is added on the first press and reused afterwards.
void GameplayManager::pressAnimation(GameObject* button, const std::string& tag) {
  _sButtonClickTag = tag;
  if (!button) return;
  auto* pop = button->getComponent<ButtonScalingAnimation>();
  if (!pop) pop = &button->addComponent<ButtonScalingAnimation>();
  pop->OnButtonClick(gameObject());
}

// Handles one tap according to the session state. Each state tests only its own buttons, and a
// state without a case ignores the tap. Where a branch returns, the order of the tests decides
// which of two overlapping buttons wins.
void GameplayManager::InputHandler(eng::Vec2 pos) {
  if (GlobalVariables::g_bIsAnimationAvailable) return;
  // Read once for the whole tap, whereas tutorialStep() is read afresh at each test and sees the
  // steps this same tap has just made.
  const bool tutorialDone = IsTutorialComplete();
  // The pause and close taps also call this once the tutorial is complete, so tCount can still
  // move to 3 or 4 then.
  auto tutorialTo = [this](int step) {
    if (GameManager* gm = GameManager::Instance()) gm->tCount = step;
    SetToAnimation(step);
  };
  // The end and pause pages' retry and home buttons show an advert before they act.
  auto pressAfterAdvert = [this](const ObjectRef& button, std::string_view placement, const std::string& tag) {
    eng::AdvertService::showInterstitial(placement);
    click();
    pressAnimation(button.get(), tag);
  };
  // Sets the tag directly instead of going through pressAnimation, so this button plays no press
  // animation and the page opens at once.
  auto moreGames = [this] {
    click();
    _sButtonClickTag = GlobalVariables::g_sMoreGamesButton;
    moregames();
  };
  switch (mGameState) {
    case eGAME_STATE::PlayState: {
      // The tutorial's jump and joystick steps let the tap go on to the buttons below.
      if (tutorialStep() == 5 && hitButton(JumpButton, pos)) {
        click();
        tutorialTo(6);
      }
      // A tap that has just finished step 5 already reads 6 here, so it would also finish this
      // step if the joystick's area covers the same point.
      if (tutorialStep() == 6 && hitButton(MobileJoystick, pos)) {
        click();
        tutorialTo(7);
      }
      // Not tied to any tutorial step: a goat in a vehicle can get out whenever this button is
      // showing.
      if (hitButton(CharacterEnableButton, pos)) {
        click();
        HandleCharacterController(eGAME_CONTROLLER::Character);
        return;
      }
      // During the tutorial this opens only at step 2 and moves on to step 3, the step that lets
      // pause_Close answer on the pause page.
      if ((tutorialDone || tutorialStep() == 2) && hitButton(PauseButton, pos)) {
        click();
        pressAnimation(PauseButton.get(), GlobalVariables::g_sPauseButton);
        tutorialTo(3);
        return;
      }
      if ((tutorialDone || tutorialStep() == 1) && hitButton(CameraButton, pos)) {
        click();
        // Views run 1, 2, 3 and back to 1: from 3 the increment gives 4, which is over the limit
        // and wraps. In the tutorial only the wrap moves on to step 2, so starting from view 1 the
        // player must tap three times and see every view. ChangeCamera ignores ids outside 1 to 3.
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
      // The achievements list and the instructions share this state; each close button hides its
      // own page, returns to play and brings the head-up display back.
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
      // The else-if chain lets one tap trigger at most one of these three, so it can never ask for
      // two adverts.
      if (hitButton(TU_RetryButton, pos)) {
        pressAfterAdvert(TU_RetryButton, "levelfail", GlobalVariables::g_sRetryButton);
      } else if (hitButton(TU_HomeButton, pos)) {
        pressAfterAdvert(TU_HomeButton, "levelfail", GlobalVariables::g_sHomeButton);
      } else if (hitButton(TU_MG, pos)) {
        moreGames();
      }
      if (hitButton(TU_FB, pos)) {
        click();
        _sButtonClickTag = GlobalVariables::g_sFBButton;
      }
      break;
    case eGAME_STATE::PauseState:
      // Until the tutorial is complete, retry, home, more games and the achievements list do not
      // answer; only the close button does, at step 3.
      if (tutorialDone && hitButton(pause_RetryButton, pos)) {
        pressAfterAdvert(pause_RetryButton, "pause", GlobalVariables::g_sRetryButton);
        return;
      }
      if (tutorialDone && hitButton(pause_HomeButton, pos)) {
        pressAfterAdvert(pause_HomeButton, "pause", GlobalVariables::g_sHomeButton);
        return;
      }
      if (tutorialDone && hitButton(pause_MG, pos)) {
        moreGames();
        return;
      }
      // The achievements list opens from the pause page (time trial, where achievements count).
      if (tutorialDone && isTimeTrial() &&
          hitButton(ObjectRef(engine().findIncludingInactive("pause_Achievements")), pos)) {
        click();
        // The pause page goes away for good here, as closing the list leads to play and not back
        // to this page.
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

void GameplayManager::showVehicleIndicator(eGAME_CONTROLLER vehicle) {
  // One indicator serves both vehicles: on the bike it wears the bike's icon, the picture of the
  // bike button that is never shown itself.
  GameObject* indicator = CarEnableButton.get();
  if (auto* img = indicator ? indicator->getComponent<eng::ui::ScreenImage>() : nullptr) {
    // Kept on the first call, before the texture below is ever replaced; later the image may be
    // wearing the bike's icon, and the car's could not be recovered from it.
    if (!carIcon_) carIcon_ = img->texture;
    eng::TexturePtr icon = carIcon_;
    // Without a bike button, or with no texture on it, the indicator keeps the car's icon.
    if (GameObject* bike = BikeEnableButton.get(); bike && vehicle == eGAME_CONTROLLER::Bike)
      if (auto* bikeImg = bike->getComponent<eng::ui::ScreenImage>(); bikeImg && bikeImg->texture)
        icon = bikeImg->texture;
    img->texture = icon;
  }
  eng::setActive(CarEnableButton, true);
}

void GameplayManager::moregames() { eng::AdvertService::openMoreGames(); }

// Pairs each scene name with the member it fills. The names are lookup keys and must match the
// scene letter for letter, even where they differ from the member, as with "Jump Button" or
// "Messanger". The table is static, so the returned span stays valid after the call.
std::span<const eng::Binding<GameplayManager>> GameplayManager::elements() {
  using H = GameplayManager;
  static const eng::Binding<H> table[] = {{"InGameUI", &H::InGameUI},
                                          {"TaskPopUp", &H::TaskPopUp},
                                          {"TaskPageInGame", &H::TaskPageInGame},
                                          {"PausePage", &H::PausePage},
                                          {"TimeOut", &H::TimeOut},
                                          {"LevelComplete", &H::LevelComplete},
                                          {"AchievementPopUp", &H::AchievementPopUp},
                                          {"A_closeBtn", &H::A_closeBtn},
                                          {"AchievementUnlockHandler", &H::AchievementUnlockHandler},
                                          {"Instructions", &H::Instructions},
                                          {"I_Close", &H::I_Close},
                                          {"dLoadingPage", &H::dLoadingPage},
                                          {"fadeBG", &H::fadeBG},
                                          {"TutorialText", &H::TutorialText},
                                          {"MobileJoystick", &H::MobileJoystick},
                                          {"CharacterEnableButton", &H::CharacterEnableButton},
                                          {"CarEnableButton", &H::CarEnableButton},
                                          {"BikeEnableButton", &H::BikeEnableButton},
                                          {"Jump Button", &H::JumpButton},
                                          {"ScoreIndicator", &H::ScoringText},
                                          {"DisplayScore", &H::GameScoreDisplay},
                                          {"PauseButton", &H::PauseButton},
                                          {"AchievementButton", &H::AchievementButton},
                                          {"ScoreImg", &H::ScoringBase},
                                          {"TimeImg", &H::TimerBase},
                                          {"CameraButton", &H::CameraButton},
                                          {"pause_Close", &H::pause_Close},
                                          {"pause_Home", &H::pause_HomeButton},
                                          {"pause_Retry", &H::pause_RetryButton},
                                          {"PauseMoreGames", &H::pause_MG},
                                          {"FB", &H::TU_FB},
                                          {"TU_Home", &H::TU_HomeButton},
                                          {"Messanger", &H::TU_Messenger},
                                          {"TU_Moregames", &H::TU_MG},
                                          {"TU_Retry", &H::TU_RetryButton},
                                          {"Twitter", &H::TU_Twitter},
                                          {"Whatsapp", &H::TU_WhatsApp}};
  return table;
}
