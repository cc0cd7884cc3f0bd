// Picks the 3D scene's render scale from the frame time, so a slow device keeps its frame rate:
// a run of long frames lowers the scale a step at once, a longer run of quick ones raises it half
// a step. Single long frames (a scene load, a hitch) are ignored.
#pragma once

namespace eng {

class RenderScaleGovernor {
 public:
  float minScale = 0.5f, maxScale = 1;
  float step = 0.1f;
  float longFrame = 1.0f / 50;   ///< seconds; slower than this (smoothed) is too slow
  float quickFrame = 1.0f / 56;  ///< seconds; faster than this leaves room (a 60 Hz display's frames pass)
  float lowerAfter = 0.5f;       ///< seconds of long frames before a step down
  float raiseAfter = 3;          ///< seconds of quick frames before a step up

  /// One frame of `seconds` drawn at `scale`: the scale for the next frame.
  float update(float seconds, float scale);
  void reset();

 private:
  float smoothed_ = 0;
  float longFor_ = 0, quickFor_ = 0;
};

}  // namespace eng
