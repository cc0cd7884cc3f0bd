// The engine configurations most tests start from: the log is kept (tests read it) but not echoed.
#pragma once

#include "platform/core/Engine.h"

inline eng::EngineConfig quiet() {
  eng::EngineConfig c;
  c.echoLog = false;
  return c;
}

/// A quiet engine with a screen of w x h pixels.
inline eng::EngineConfig screen(int w, int h) {
  eng::EngineConfig c = quiet();
  c.screenWidth = w;
  c.screenHeight = h;
  return c;
}
