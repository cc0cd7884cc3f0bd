// The session's task: four slots, each counting knock-downs of two kinds (a village and a city one),
// with targets and a countdown length per task index 0 to 8.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class TaskHandler : public eng::Component {
 public:
  static TaskHandler* Instance();

  std::vector<std::string> TASK;  ///< "0" open, "1" done, per slot
  int currentTaskIndex = 0;
  std::vector<float> mTime;                                  ///< countdown seconds per task index
  std::vector<int> mFirst, mSecond, mThird, mFourth;         ///< slot targets per task index
  int mtFirst = 0, mtSecond = 0, mtThird = 0, mtFourth = 0;  ///< running counts
  /// The texts that show each slot's target ("0 / N"), set by the session controller.
  std::vector<eng::ObjectRef> targetTexts;

  void resetTask();
  int GetCurrentTaskIndex();
  void SetToTask(int _cIndex);
  /// The running count and the target of a slot (0 to 3) for this session's task.
  int count(int slot) const;
  int& countRef(int slot);
  int target(int slot) const;

  void start() override;
  void inspect(eng::DumpWriter& out) const override;

  static constexpr std::tuple inspected{
      eng::field("TASK", &TaskHandler::TASK),       eng::field("currentTaskIndex", &TaskHandler::currentTaskIndex),
      eng::field("mtFrist", &TaskHandler::mtFirst), eng::field("mtSecond", &TaskHandler::mtSecond),
      eng::field("mtThird", &TaskHandler::mtThird), eng::field("mtFourth", &TaskHandler::mtFourth)};
};
