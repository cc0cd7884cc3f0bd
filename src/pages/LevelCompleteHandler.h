// The level-complete page of a won session: advances the task progression, shows the score, a time
// bonus of 50 points per second left and their sum, and banks the bonus. Handles its own taps.
#pragma once

#include <span>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class LevelCompleteHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<LevelCompleteHandler>> elements();
  eng::ObjectRef lc_BG, lc_Next, lc_Home, lc_MoreGame, lc_Star_01, lc_Star_02, lc_Star_03;
  eng::ObjectRef lc_ScoreDisplay, lc_TimeBonusDisplay, lc_TotalScoreDisplay;
  int currentScore = 0;
  int totalPointsScored = 0;
  float f_delay = 2;
  /// The entrance animation runs each time the page is shown (the scene binds it).
  bool playEntryAnimation = true;

  void DefaultSetting();
  void SetToNextTask();
  void InputHandler(eng::Vec2 position);
  void OnButtonClick(eng::GameObject& button);
  void EntryAnimation();
  void EntryAnimationComplete();

  void start() override;
  void onEnable() override;
  void update() override;

 private:
  int bonus_ = 0;

 public:
  static constexpr std::tuple inspected{eng::field("currentScore", &LevelCompleteHandler::currentScore),
                                        eng::field("totalPointsScored", &LevelCompleteHandler::totalPointsScored),
                                        eng::field("bonus", &LevelCompleteHandler::bonus_),
                                        eng::field("f_delay", &LevelCompleteHandler::f_delay)};
};
