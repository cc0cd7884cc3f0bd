/*
 * Names the session states and decides which changes between them are allowed. mayEnter settles
 * the rules about staying and endings first, so its switch only has to judge moves between running
 * states. Neither function reads or changes the running session; the caller acts on the answer.
 */
#include "session/eGAME_STATE.h"

const char* stateName(eGAME_STATE state) {
  switch (state) {
    case eGAME_STATE::InitialState:
      return "InitialState";
    case eGAME_STATE::PauseState:
      return "PauseState";
    case eGAME_STATE::GameOverState:
      return "GameOverState";
    case eGAME_STATE::PlayState:
      return "PlayState";
    case eGAME_STATE::InstructionState:
      return "InstructionState";
    case eGAME_STATE::GameWinState:
      return "GameWinState";
    case eGAME_STATE::ShowAchievement:
      return "ShowAchievement";
    case eGAME_STATE::CameraChangeState:
      return "CameraChangeState";
    case eGAME_STATE::AchievementAnimation:
      return "AchievementAnimation";
    case eGAME_STATE::TaskState:
      return "TaskState";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer.
  return "?";
}

bool mayEnter(eGAME_STATE from, eGAME_STATE to) {
  using S = eGAME_STATE;
  // Tested before the ended check, so GameOverState to GameOverState is true; a caller that must
  // know whether an ending is new has to compare the states itself.
  if (from == to) return true;
  if (isEnded(from)) return false;  // only a scene load leaves an ended session
  if (isEnded(to)) return true;     // any running session can end, once
  switch (to) {
    case S::InitialState:
      return false;
    case S::TaskState:
      return from == S::InitialState;
    case S::PlayState:
      // The hand-over, the task page, every page and interruption of play give it back.
      return true;
    case S::PauseState:
      return from == S::PlayState;
    case S::ShowAchievement:
      return from == S::PauseState || from == S::PlayState;
    case S::InstructionState:
      return from == S::PlayState;
    // The camera change and the unlock animation may also pass directly to each other, without
    // play in between.
    case S::CameraChangeState:
      return from == S::PlayState || from == S::AchievementAnimation;
    case S::AchievementAnimation:
      return from == S::PlayState || from == S::CameraChangeState;
    // Already answered by isEnded(to) above; listed so that the switch names every state.
    case S::GameOverState:
    case S::GameWinState:
      return true;
  }
  return false;
}
