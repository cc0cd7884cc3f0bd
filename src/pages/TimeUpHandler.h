// The time-up page of a lost session: the session's score and the total points, with Retry, Home,
// more games and sharing buttons (their taps are the session controller's).
#pragma once

#include <span>
#include <string>

#include "platform/core/Bindings.h"
#include "platform/core/Component.h"

class TimeUpHandler : public eng::Component {
 public:
  /// The objects it works with, by name.
  static std::span<const eng::Binding<TimeUpHandler>> elements();
  eng::ObjectRef mg_BG, mg_ScoreBase, mg_TotalScoreBase, mg_Score, mg_TotalScore;
  eng::ObjectRef mg_FB, mg_Twitter, mg_Messenger, mg_WhatsApp, mg_Retry, mg_Home, mg_MG;
  eng::ObjectRef mg_Title;  ///< the title's text, when the title is a text: worded for a fall there
  float f_delay = 2;

  /// Whether a session of this scene, in the mode chosen, can end only by a fall (no countdown):
  /// its page then shows the fall's own art, "LEVELFAIL", instead of the time-up title.
  static bool endsOnlyByAFall(const std::string& sceneName);

  void AnimateButtons();
  void invokeChangePos();
  void disableTouch();

  void awake() override;
  void start() override;
  void onEnable() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;
};
