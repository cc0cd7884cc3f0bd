// The session controller's two state enumerations, and the running session's values of them. A leaf
// header: components that only check what the session is doing include this, not GameplayManager.h.
#pragma once

enum class eGAME_STATE : int {
  InitialState = 0,
  PauseState = 1,
  GameOverState = 2,
  PlayState = 3,
  InstructionState = 4,
  GameWinState = 5,
  ShowAchievement = 6,
  CameraChangeState = 7,
  AchievementAnimation = 8,
  TaskState = 9,
};
enum class eGAME_CONTROLLER : int { Character = 0, Car = 1, Bike = 2 };

/// The running gameplay scene's state; InitialState outside a gameplay scene.
eGAME_STATE currentGameState();
/// Who the player steers in the running gameplay scene; Character outside a gameplay scene.
eGAME_CONTROLLER currentGameController();
