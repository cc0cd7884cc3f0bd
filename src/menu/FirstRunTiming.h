// Puts the menu's first-appearance timing back when the application ends, so the next launch plays
// the long opening (the slow menu entry and the camera's flight) again. It sits in every scene, so
// a quit from a session or from any menu page counts. Going to the background may be for good on a
// phone, so the keys are cleared then too, and put back if the game comes to the front again.
#pragma once

#include "platform/core/Component.h"

class FirstRunTiming : public eng::Component {
 public:
  void onApplicationQuit() override;
  void onApplicationPause(bool paused) override;

 private:
  bool saved_ = false;
  int gameStart_ = 0, cameraStart_ = 0;
};
