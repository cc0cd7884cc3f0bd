#include "platform/render/RenderScale.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float kHitch = 0.25f;  // a frame this long is a load or a pause, not the drawing's cost
}

void RenderScaleGovernor::reset() { smoothed_ = 0, longFor_ = 0, quickFor_ = 0; }

float RenderScaleGovernor::update(float seconds, float scale) {
  scale = std::clamp(scale, minScale, maxScale);
  if (seconds <= 0 || seconds > kHitch) return scale;
  // About a quarter second of memory: one slow frame does not count, a slow stretch does. A frame
  // counts as at most twice too long, so a single stall cannot outweigh the frames around it.
  const float counted = std::min(seconds, 2 * longFrame);
  smoothed_ = smoothed_ <= 0 ? counted : smoothed_ + (counted - smoothed_) * std::min(1.0f, counted * 4);
  if (smoothed_ > longFrame) {
    quickFor_ = 0;
    longFor_ += seconds;
    if (longFor_ >= lowerAfter) {
      longFor_ = 0;
      return std::max(minScale, scale - step);
    }
  } else if (smoothed_ < quickFrame) {
    longFor_ = 0;
    quickFor_ += seconds;
    if (quickFor_ >= raiseAfter) {
      quickFor_ = 0;
      return std::min(maxScale, scale + step * 0.5f);
    }
  } else {
    longFor_ = 0, quickFor_ = 0;
  }
  return scale;
}

}  // namespace eng
