// The time-trial countdown: counts down in play, shows mm:ss, flashes in the last five seconds and
// ends the session at zero. Sits on the countdown's screen text.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

class GameTimerHandler : public eng::Component {
 public:
  static GameTimerHandler* Instance();

  float mf_LevelCompleteTimer = 180;
  bool isColorChange = false;
  int colorVal = 0;
  float _fColorChangeTime = 1;
  float _fColorChangeTimeCu = 1;
  eng::Color BaseColor{1, 1, 1, 1};
  eng::Color AlertColor{1, 0.2f, 0.15f, 1};
  int min = 0, sec = 0;

  void StartCountDown();

  void start() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;

  static constexpr std::tuple inspected{eng::field("mf_LevelCompleteTimer", &GameTimerHandler::mf_LevelCompleteTimer),
                                        eng::field("isColorChange", &GameTimerHandler::isColorChange),
                                        eng::field("colorVal", &GameTimerHandler::colorVal),
                                        eng::field("min", &GameTimerHandler::min),
                                        eng::field("sec", &GameTimerHandler::sec)};

 private:
  void showTime();
};
