// A one-line hint of the desktop keys, shown for a few seconds the first time in a run that a key
// is pressed during play (a player on a keyboard sees how to drive, board and pause). Touch-only
// players never see it. The object's images (a backing plate) and texts show and fade together.
#pragma once

#include "platform/core/Component.h"

class KeyHint : public eng::Component {
 public:
  float mf_ShowTime = 6;       ///< seconds at full strength
  float mf_FadeTime = 1;       ///< seconds of fade-out
  float mf_PlateAlpha = 0.8f;  ///< the backing plate's alpha at full strength

  void start() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;

  /// Whether the hint has been shown in this run (it comes once per run).
  static bool shownThisRun();
  static void resetForTests();

 private:
  void setVisible(float alpha);
  float shownFor_ = -1;  // < 0: not showing
};
