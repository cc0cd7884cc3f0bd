// A pulsing highlight: while enabled, the scale breathes about the scale it had when it was enabled
// (±amplitude, as a sine of `frequency` Hz). Disabled, it does nothing; whoever switches it off puts
// the scale back.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

namespace eng::ui {

class PulseScale : public Component {
 public:
  Vec3 amplitude{0.01f, 0.01f, 0};  ///< for screen elements, a fraction of the screen
  float frequency = 2;              ///< Hz
  bool realTime = false;            ///< pulse on real time (keeps going while time is scaled to 0)
  Vec3 restScale{0};                ///< taken when enabled

  void onEnable() override;
  void update() override;

  static constexpr std::tuple inspected{field("amplitude", &PulseScale::amplitude),
                                        field("frequency", &PulseScale::frequency),
                                        field("restScale", &PulseScale::restScale)};

 private:
  float phase_ = 0;  // seconds since enabled
};

}  // namespace eng::ui
