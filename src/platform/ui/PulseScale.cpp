/*
 * Stores the current scale on enabling, then each update sets that scale plus a sine offset, so
 * offsets never build up.
 */
#include "platform/ui/PulseScale.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace eng::ui {

void PulseScale::onEnable() {
  restScale = transform().localScale();
  phase_ = 0;
}

void PulseScale::update() {
  const Time& t = engine().time();
  phase_ += realTime ? t.unscaledDeltaTime : t.deltaTime;
  const float s = std::sin(2 * 3.14159265f * frequency * phase_);
  transform().setLocalScale(restScale + amplitude * s);
}

}  // namespace eng::ui
