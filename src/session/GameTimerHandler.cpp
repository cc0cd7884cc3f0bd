/*
 * Loads the current task's time limit, then spends it frame by frame and reports the seconds left
 * to GameplayManager, which takes the session to its ending. StartCountDown runs again at the
 * tutorial's last step, restoring the full limit.
 */
#include "session/GameTimerHandler.h"

#include <cmath>
#include <cstdio>

#include "goals/TaskHandler.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/ui/ScreenText.h"
#include "session/GameplayManager.h"

GameTimerHandler* GameTimerHandler::Instance() { return eng::lazyInstance<GameTimerHandler>(); }

void GameTimerHandler::start() {
  StartCountDown();
  // update doesn't check the mode, so a timer left active would end free roam too.
  if (!isTimeTrial()) gameObject().setActive(false);
}

void GameTimerHandler::showTime() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", min, sec);
  if (auto* t = getComponent<eng::ui::ScreenText>()) t->text = buf;
}

void GameTimerHandler::StartCountDown() {
  TaskHandler* task = TaskHandler::Instance();
  // With no valid task index the timer keeps its present value, initially 180.
  if (task && task->currentTaskIndex >= 0 && task->currentTaskIndex < static_cast<int>(task->mTime.size()))
    mf_LevelCompleteTimer = task->mTime[task->currentTaskIndex];
  showTime();
}

void GameTimerHandler::update() {
  GameplayManager* gm = GameplayManager::Instance();
  if (!gm || gm->state() != eGAME_STATE::PlayState) return;
  const float dt = engine().time().deltaTime;
  mf_LevelCompleteTimer -= dt;
  if (mf_LevelCompleteTimer <= 0) gm->SetToGameOver("time up");
  if (mf_LevelCompleteTimer <= 5) isColorChange = true;
  if (isColorChange) {
    // The accumulator starts full, so the first switch to AlertColor comes at once.
    _fColorChangeTimeCu += dt;
    if (_fColorChangeTimeCu >= _fColorChangeTime) {
      if (auto* t = getComponent<eng::ui::ScreenText>()) t->colour = colorVal == 0 ? AlertColor : BaseColor;
      _fColorChangeTimeCu = 0;
      colorVal = colorVal == 0 ? 1 : 0;
    }
  }
  gm->levelCompleteTimer = mf_LevelCompleteTimer;
  // Rounding up turns 61.2 into 62, shown as 01:02, and holds back 00:00 until no time is left.
  const int s = static_cast<int>(std::ceil(mf_LevelCompleteTimer));
  min = s / 60;
  sec = s % 60;
  showTime();
}

void GameTimerHandler::inspect(eng::DumpWriter& out) const {
  out.fields(*this, inspected);
  if (auto* t = getComponent<eng::ui::ScreenText>()) out.field("text", t->text);
}
