// The session controller of a gameplay scene: start-up, the session state every gameplay component
// consults (one guarded state machine), the tutorial, the in-game taps and vehicle switching, the
// camera views, the scoring, and the endings. Its work is split by concern: the state machine and
// the session flow (GameplayManager.cpp), the head-up display's bindings (GameplayManagerHud.cpp),
// the vehicle switch (GameplayManagerVehicles.cpp) and the scoring (GameplayManagerScoring.cpp, on
// the pure rules of session/ScoringRules.h). The rest of the game reaches it through
// session/Session.h.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Message.h"
#include "platform/render/Texture.h"
#include "session/GlobalVariables.h"
#include "session/PageMessages.h"
#include "session/Session.h"
#include "ui/ButtonScalingAnimation.h"
#include "world/eOBJECT_TYPE.h"

class SmoothFollowCamera;

class GameplayManager : public eng::Component,
                        public eng::Receiver<ButtonClickAnimationCompleteMessage>,
                        public eng::Receiver<PausePageBackMessage>,
                        public eng::Receiver<PausePageClosedMessage>,
                        public eng::Receiver<AchievementAnimationStartedMessage>,
                        public eng::Receiver<AchievementAnimationFinishedMessage>,
                        public eng::Receiver<LoadingPageClosedMessage> {
 public:
  /// The scene's controller, found lazily; null outside a gameplay scene.
  static GameplayManager* Instance();

  // ---- Session state.
  /// The session state; it changes only through enterState.
  eGAME_STATE state() const { return mGameState; }
  /// The one way the state changes: allowed by the transition table (mayEnter), logged with `why`
  /// either way. Leaving the boarding's camera change by any route gives the time scale back (1).
  /// Returns whether the session is in `next` afterwards.
  bool enterState(eGAME_STATE next, const char* why);
  eGAME_CONTROLLER mGameController = eGAME_CONTROLLER::Character;
  int mi_CameraID = 1;
  int m_iTotalScore = 0;
  int m_iCurrentScore = 0;
  std::string _sButtonClickTag;
  bool _bChangingController = false;
  bool mb_ButtonEnable = false;
  int m_iTotalAchievements = 10;
  float mf_TimerForDelay = 0;
  float mf_TargetTimer = 0.5f;
  /// Seconds left on the countdown, copied every play frame by the timer.
  float levelCompleteTimer = 0;

  // ---- References set up in the scene.
  eng::ObjectRef _Goat1, _Goat2, _Goat3, _Goat4, _Goat5;
  /// The pages and the head-up display's elements it works with, by name: bound first thing when it
  /// is created (findObjectsByName), with the fields below them and the task texts.
  static std::span<const eng::Binding<GameplayManager>> elements();
  eng::ObjectRef InGameUI, TaskPopUp, TaskPageInGame, PausePage, TimeOut, LevelComplete;
  eng::ObjectRef AchievementPopUp, A_closeBtn, AchievementUnlockHandler, Instructions, I_Close;
  eng::ObjectRef dLoadingPage, fadeBG, TutorialText;
  std::vector<eng::TexturePtr> TutorialTexture;  ///< the six hint textures
  eng::ObjectRef MobileJoystick;
  eng::ObjectRef mg_Car, mg_Bike;
  std::vector<eng::ObjectRef> UIGUIText;  ///< 0-3 task targets, 4-7 live task progress (bound by name)
  const eng::Template* _3DScoringText = nullptr;
  eng::Ref<SmoothFollowCamera> CameraObjScript;

  // ---- References found by name when created.
  eng::ObjectRef CharacterEnableButton, CarEnableButton, BikeEnableButton, JumpButton, ScoringText;
  eng::ObjectRef GameScoreDisplay, PauseButton, AchievementButton, ScoringBase, TimerBase, CameraButton;
  eng::ObjectRef pause_Close, pause_HomeButton, pause_RetryButton, pause_MG;
  eng::ObjectRef TU_FB, TU_HomeButton, TU_Messenger, TU_MG, TU_RetryButton, TU_Twitter, TU_WhatsApp;
  eng::ObjectRef cameraLookAt;

  // ---- Session flow.
  void SetToInGamePage();
  void InGameUIEnable();
  bool IsTutorialComplete() const;
  void SetToAnimation(int aIndex);
  void ShowToturial(bool isEnable);
  void SetToPosition(eng::GameObject* goFirst, eng::GameObject* goSecond, eng::Vec2 pos, int tIndex, float defaultzPos);
  void EnablePausePage();
  void ClosePausePage();
  /// While the pause page is up (and the achievements list opened from it) the world stands still:
  /// the time scale is 0, so physics, traffic, people, animation, effects, timed calls and routines
  /// on scaled time all wait; the pages themselves run on real time. Closing gives the scale back.
  bool worldHeld() const { return heldTimeScale_ >= 0; }
  void OnTimeUp();
  /// The session is lost (time up, water, a fail zone, the kill depth; `why` is logged):
  /// GameOverState and the level-fail routine. The first ending wins: once the session has ended
  /// (lost or won), a further call does nothing and returns false.
  bool SetToGameOver(const char* why = "lost");
  /// The session is won (all task slots done): GameWinState and the level-complete routine; false
  /// when the session had already ended.
  bool SetToGameWin(const char* why = "all tasks done");
  eng::Routine SetToLevelFailState();
  eng::Routine SetToLevelCompleteState();
  void deleteGoatUnused();
  void ButtonClickAnimationComplete();

  // ---- The head-up display's bindings: taps by state, keys (GameplayManagerHud.cpp).
  void InputHandler(eng::Vec2 toucPos);
  void moregames();

  // ---- The vehicle switch: boarding, leaving, the camera change and its slow motion, the camera
  // views (GameplayManagerVehicles.cpp).
  /// E or a gamepad's south button: boards a vehicle standing near, or leaves the one driven.
  void BoardOrLeaveVehicle();
  void checkForEnablingCarButton();
  /// A page that waits for the player is up (pause, endings, task, achievements list): the
  /// boarding's delayed steps leave the state alone then.
  bool pageHoldsSession() const;
  void HandleCharacterController(eGAME_CONTROLLER mController);
  eng::Routine EnableParticleForCarEnabling(float delaytime, eGAME_CONTROLLER controllerState);
  void showPlayerShadow(bool show);
  void InvokeCarEnablingAnimationAfterDelay();
  /// The camera change of a boarding that unlocked an achievement: after the badge's hold.
  eng::Routine CameraChangeAfterBadge();
  void ChangeCamera();
  void RotateCameraOnCarSelect();
  void invokeForTimeScaleChannge();

  // ---- Scoring.
  void onObjectCollided(eOBJECT_TYPE _objType, eng::Vec3 pos);
  std::string getScoringValueBasedOnObjHit(eOBJECT_TYPE mObjectType);
  /// `at`: where the car or the person was hit, for its "+N" (none: no "+N").
  void ScoringForCarAndHumanHit(bool isCar, std::optional<eng::Vec3> at = std::nullopt);
  void ScoringForGoatCollision();
  void destroyScoreObj(eng::ObjectRef _obj);
  /// The score table's points for a kind (a coin box's draw is not fixed: -1).
  static int pointsFor(eOBJECT_TYPE type);

  // ---- Tasks and achievements.
  void SetToTaskHandler(int tindex, int missionTask, int totalTask);
  void checkForAchievementsComplete();
  void ShowAchievementUnlock(int achievemntUnlockedVal);

  // ---- Engine hooks.
  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;
  /// Leaving the scene from under the pause page (Home, Retry) gives the time scale back.
  void onDestroy() override;
  /// Going to the background (or losing focus) mid-play opens the pause page, so the player comes
  /// back to a paused session; the engine makes the store durable at the same time.
  void onApplicationPause(bool paused) override;
  void receive(const ButtonClickAnimationCompleteMessage&) override { ButtonClickAnimationComplete(); }
  // The pages it opens report back by message.
  void receive(const PausePageBackMessage&) override;
  void receive(const PausePageClosedMessage&) override;
  void receive(const AchievementAnimationStartedMessage&) override;
  void receive(const AchievementAnimationFinishedMessage&) override;
  void receive(const LoadingPageClosedMessage&) override { SetToInGamePage(); }

 private:
  /// Stops the world (time scale 0), remembering the scale to give back.
  void holdWorld();
  /// Gives the time scale back once the session has left the pause page (and the achievements list
  /// opened from it), whichever way it left.
  void releaseWorldOutsidePages();
  void findObjectsByName();
  void hideAtCreation();
  /// Late in the frame: eases the boarding's camera change back to play (field of view, time scale).
  void recoverFromCameraChange();
  void setJoystickInput(bool on);
  void setPulse(eng::GameObject* element, bool on);
  void pressAnimation(eng::GameObject* button, const std::string& tag);
  void addPoints(int value);
  /// A knock-down's shake, achievement counting and points.
  void scoreKnockDown(Session::KnockDown what, std::optional<eng::Vec3> at = std::nullopt);
  void storeScores();
  void updateScoreAchievements();
  void setJumpImage(bool on);
  /// Shows the vehicle indicator with the icon of the vehicle being boarded.
  void showVehicleIndicator(eGAME_CONTROLLER vehicle);
  eng::GameObject* goat() const;
  bool hitButton(const eng::ObjectRef& button, eng::Vec2 pos) const;

  eGAME_STATE mGameState = eGAME_STATE::InitialState;
  eGAME_STATE interrupted_ = eGAME_STATE::PlayState;  // what the unlock animation interrupted
  float heldTimeScale_ = -1;  // the time scale to give back when the world runs again; < 0: it runs
  eng::TexturePtr carIcon_;   ///< the vehicle indicator's own picture, taken the first time it shows

 public:
  static constexpr std::tuple inspected{eng::field("mGameState", &GameplayManager::mGameState),
                                        eng::field("mGameContoller", &GameplayManager::mGameController),
                                        eng::field("mi_CameraID", &GameplayManager::mi_CameraID),
                                        eng::field("m_iTotalScore", &GameplayManager::m_iTotalScore),
                                        eng::field("m_iCurrentScore", &GameplayManager::m_iCurrentScore),
                                        eng::field("_sButtonClickTag", &GameplayManager::_sButtonClickTag),
                                        eng::field("_bChangingContoller", &GameplayManager::_bChangingController),
                                        eng::field("mb_ButtonEnable", &GameplayManager::mb_ButtonEnable),
                                        eng::field("m_iTotalAchievements", &GameplayManager::m_iTotalAchievements),
                                        eng::field("mf_TimerForDelay", &GameplayManager::mf_TimerForDelay),
                                        eng::field("mf_TargetTimer", &GameplayManager::mf_TargetTimer),
                                        eng::field("levelCompleteTimer", &GameplayManager::levelCompleteTimer),
                                        eng::field("InGameUI", &GameplayManager::InGameUI),
                                        eng::field("TaskPopUp", &GameplayManager::TaskPopUp),
                                        eng::field("TaskPageInGame", &GameplayManager::TaskPageInGame),
                                        eng::field("PausePage", &GameplayManager::PausePage),
                                        eng::field("TimeOut", &GameplayManager::TimeOut),
                                        eng::field("LevelComplete", &GameplayManager::LevelComplete),
                                        eng::field("mg_Car", &GameplayManager::mg_Car),
                                        eng::field("mg_Bike", &GameplayManager::mg_Bike),
                                        eng::field("MobileJoystick", &GameplayManager::MobileJoystick),
                                        eng::field("cameraLookAt", &GameplayManager::cameraLookAt),
                                        eng::field("CameraObjScript", &GameplayManager::CameraObjScript)};
};

/// Time-trial session (the mode chosen in the menu).
bool isTimeTrial();
