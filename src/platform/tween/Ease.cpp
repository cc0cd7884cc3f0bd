/*
 * Turns linear progress into eased progress with one closed formula per curve, and maps curves to
 * names and back. ease() settles both ends before its switch, so the formulas only see values
 * strictly between 0 and 1. The in-out curves pass through 0.5 at the midpoint, and the three
 * bounce curves share one helper. Nothing here keeps state; the name table is indexed by enum
 * value, so table and enum must stay in step.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng::tween {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // ~10% overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;  // period 0.3
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas of equal steepness. Because d * d equals n, each piece reaches 1 at its border:
// at t = 2 / d the second gives 0.25 + 0.75. That keeps the curve free of jumps.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The in/out power curves share one shape: in = t^p, out = 1 - (1-t)^p.
float inPow(float t, float p) { return std::pow(t, p); }
float outPow(float t, float p) { return 1 - std::pow(1 - t, p); }
// Each half is the in or out curve at half size. For p = 3 and t = 0.25 the first branch gives 4 *
// 0.015625 = 0.0625, which is half of 0.5 cubed.
float inOutPow(float t, float p) {
  return t < 0.5f ? std::pow(2.0f, p - 1) * std::pow(t, p) : 1 - std::pow(-2 * t + 2, p) / 2;
}

// Same order as the enum. An entry left out would still compile and leave an empty name at the
// end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",           "easeInQuad",   "easeOutQuad",   "easeInOutQuad",   "easeInCubic",   "easeOutCubic",
    "easeInOutCubic",   "easeInQuart",  "easeOutQuart",  "easeInOutQuart",  "easeInQuint",   "easeOutQuint",
    "easeInOutQuint",   "easeInSine",   "easeOutSine",   "easeInOutSine",   "easeInExpo",    "easeOutExpo",
    "easeInOutExpo",    "easeInCirc",   "easeOutCirc",   "easeInOutCirc",   "easeInBack",    "easeOutBack",
    "easeInOutBack",    "easeInBounce", "easeOutBounce", "easeInOutBounce", "easeInElastic", "easeOutElastic",
    "easeInOutElastic",
};

}  // namespace

float ease(Ease curve, float t) {
  if (!(t > 0)) return 0;  // also NaN
  // The ends must be exact: the easeOutExpo formula alone gives about 0.999 at 1.
  if (t >= 1) return 1;
  switch (curve) {
    case Ease::linear:
      return t;
    case Ease::easeInQuad:
      return inPow(t, 2);
    case Ease::easeOutQuad:
      return outPow(t, 2);
    case Ease::easeInOutQuad:
      return inOutPow(t, 2);
    case Ease::easeInCubic:
      return inPow(t, 3);
    case Ease::easeOutCubic:
      return outPow(t, 3);
    case Ease::easeInOutCubic:
      return inOutPow(t, 3);
    case Ease::easeInQuart:
      return inPow(t, 4);
    case Ease::easeOutQuart:
      return outPow(t, 4);
    case Ease::easeInOutQuart:
      return inOutPow(t, 4);
    case Ease::easeInQuint:
      return inPow(t, 5);
    case Ease::easeOutQuint:
      return outPow(t, 5);
    case Ease::easeInOutQuint:
      return inOutPow(t, 5);
    case Ease::easeInSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::easeOutSine:
      return std::sin(t * kPi / 2);
    case Ease::easeInOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::easeInExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::easeOutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::easeInOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::easeInCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::easeOutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::easeInOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::easeInBack:
      // Negative until t is about 0.63 (roughly -0.088 at 0.5), which is the pull back before the
      // move.
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::easeOutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::easeInOutBack: {
      const float u = 2 * t;
      return t < 0.5f ? (u * u * ((kBackInOut + 1) * u - kBackInOut)) / 2
                      : ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2) / 2;
    }
    case Ease::easeInBounce:
      // The bounce out, mirrored in time and value.
      return 1 - outBounce(1 - t);
    case Ease::easeOutBounce:
      return outBounce(t);
    case Ease::easeInOutBounce:
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::easeInElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::easeOutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::easeInOutElastic:
      // At t = 0.5 the sine is -1 in both halves, so both give 0.5 and join.
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
  }
  // Reached only by a value outside the enum; easeName() falls back to "linear" in the same way.
  return t;
}

std::string_view easeName(Ease curve) {
  const int i = static_cast<int>(curve);
  return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("linear");
}

std::optional<Ease> easeFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace eng::tween
