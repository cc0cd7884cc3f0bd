// Easing curves of the tween service: progress t in [0, 1] to eased progress, named as the game
// writes them ("easeOutBack"). Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot between.
#pragma once

#include <optional>
#include <string_view>

namespace eng::tween {

enum class Ease {
  linear,
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInQuart,
  easeOutQuart,
  easeInOutQuart,
  easeInQuint,
  easeOutQuint,
  easeInOutQuint,
  easeInSine,
  easeOutSine,
  easeInOutSine,
  easeInExpo,
  easeOutExpo,
  easeInOutExpo,
  easeInCirc,
  easeOutCirc,
  easeInOutCirc,
  easeInBack,
  easeOutBack,
  easeInOutBack,
  easeInBounce,
  easeOutBounce,
  easeInOutBounce,
  easeInElastic,
  easeOutElastic,
  easeInOutElastic,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::easeInOutElastic) + 1;

/// Eased progress for t (clamped to [0, 1]).
float ease(Ease curve, float t);

/// "easeOutBack" for Ease::easeOutBack.
std::string_view easeName(Ease curve);
/// The curve of that name (case-sensitive, as written in the game's data); nullopt when unknown.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace eng::tween
