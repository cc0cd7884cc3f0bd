// Frame and physics time. Scaled time stops while timeScale is 0; real time never does.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
  float timeScale = 1.0f;
  float deltaTime = 0;           ///< scaled frame time; the fixed step inside physics steps
  float unscaledDeltaTime = 0;   ///< real frame time (clamped to maxDeltaTime)
  float smoothDeltaTime = 0;     ///< real frame time smoothed over recent frames, times the scale
  float fixedDeltaTime = 0.02f;  ///< physics step in scaled seconds; usually 0.02
  float maxDeltaTime = 0.25f;    ///< a longer frame is clamped to this
  int maxStepsPerFrame = 5;      ///< physics catch-up cap; the rest of a long frame is dropped
  double time = 0;               ///< scaled seconds since start
  double realtimeSinceStartup = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace eng
