/*
 * Chooses the session's task and answers for its four slots. resetTask zeroes the counts, picks
 * the index and writes the "0 / N" texts; afterwards target looks up each slot's table at
 * currentTaskIndex, while countRef hands out the running count for changing.
 */
#include "goals/TaskHandler.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/ui/ScreenText.h"
#include "session/PlayerPrefs.h"

TaskHandler* TaskHandler::Instance() { return eng::lazyInstance<TaskHandler>(); }

void TaskHandler::start() {
  // Written only when missing, so a saved task index survives a restart.
  if (!PlayerPrefs::HasKey(PrefKeys::taskIndex)) PlayerPrefs::SetInt(PrefKeys::taskIndex, 0);
  if (!PlayerPrefs::HasKey(PrefKeys::IsRandomTask)) PlayerPrefs::SetInt(PrefKeys::IsRandomTask, 0);
}

void TaskHandler::resetTask() {
  for (int i = 0; i < 4; ++i) TASK.push_back("0");
  mtFirst = mtSecond = mtThird = mtFourth = 0;
  currentTaskIndex = GetCurrentTaskIndex();
  SetToTask(currentTaskIndex);
}

int TaskHandler::GetCurrentTaskIndex() {
  // The upper bound is left out, giving tasks 4 to 8. Each call draws again, so resetTask keeps
  // the result in currentTaskIndex for the session.
  if (PlayerPrefs::GetInt(PrefKeys::IsRandomTask) != 0) return engine().random().range(4, 9);
  return PlayerPrefs::GetInt(PrefKeys::taskIndex);
}

namespace {
// An index outside the table gives a target of 0 instead of a read past its end.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }
}  // namespace

int TaskHandler::target(int slot) const {
  switch (slot) {
    case 0:
      return at(mFirst, currentTaskIndex);
    case 1:
      return at(mSecond, currentTaskIndex);
    case 2:
      return at(mThird, currentTaskIndex);
    case 3:
      return at(mFourth, currentTaskIndex);
    default:
      return 0;
  }
}

int& TaskHandler::countRef(int slot) {
  switch (slot) {
    case 0:
      return mtFirst;
    case 1:
      return mtSecond;
    case 2:
      return mtThird;
    default:
      return mtFourth;
  }
}

// The cast lets the const reader share countRef's switch; nothing is written through it.
int TaskHandler::count(int slot) const { return const_cast<TaskHandler*>(this)->countRef(slot); }

void TaskHandler::SetToTask(int c) {
  // target reads currentTaskIndex, so the index is swapped for the loop and put back afterwards.
  // An early return between the two would leave the wrong task selected.
  const int saved = currentTaskIndex;
  currentTaskIndex = c;
  for (int slot = 0; slot < 4 && slot < static_cast<int>(targetTexts.size()); ++slot)
    if (eng::GameObject* o = targetTexts[slot].get())
      if (auto* t = o->getComponent<eng::ui::ScreenText>()) t->text = "0 / " + std::to_string(target(slot));
  currentTaskIndex = saved;
}

void TaskHandler::inspect(eng::DumpWriter& out) const {
  out.fields(*this, inspected);
  const std::vector<int> targets{target(0), target(1), target(2), target(3)};
  out.field("targets", targets);
  const float time =
      currentTaskIndex >= 0 && currentTaskIndex < static_cast<int>(mTime.size()) ? mTime[currentTaskIndex] : 0.0f;
  out.field("mTime", time);
}
