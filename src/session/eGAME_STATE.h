// The session controller's two state enumerations, the transition table of the session state, and
// the running session's values of them. A leaf header: components that only check what the session
// is doing include this (or session/Session.h), not GameplayManager.h.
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

/// The enumerator's own name ("PlayState"), for the log.
const char* stateName(eGAME_STATE state);
/// The session has ended (lost or won): only a scene load leaves it.
constexpr bool isEnded(eGAME_STATE s) { return s == eGAME_STATE::GameOverState || s == eGAME_STATE::GameWinState; }
/// The transition table: whether the session may go from `from` to `to` (staying is always allowed).
/// The first ending wins and is never left; pages return to play; the boarding's camera change and
/// the unlock animation interrupt play only.
bool mayEnter(eGAME_STATE from, eGAME_STATE to);

/// The running gameplay scene's state; InitialState outside a gameplay scene.
eGAME_STATE currentGameState();
/// Who the player steers in the running gameplay scene; Character outside a gameplay scene.
eGAME_CONTROLLER currentGameController();
