// Ease curves: ends, known midpoints, and the in/out mirror that catches a wrong constant or sign.
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace eng::tween;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
  // Casting the counter needs the enum's values to run from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(ease(e, 0), 0) << easeName(e);
    EXPECT_FLOAT_EQ(ease(e, 1), 1) << easeName(e);
    // It is the time that is clamped, not the result: within the range a curve may leave 0 to 1,
    // as easeInBack does at 0.5 with -0.088.
    EXPECT_FLOAT_EQ(ease(e, -0.5f), 0) << easeName(e) << " clamps below";
    EXPECT_FLOAT_EQ(ease(e, 1.5f), 1) << easeName(e) << " clamps above";
    EXPECT_EQ(easeFromName(easeName(e)), e);
  }
  EXPECT_EQ(easeFromName("easeOutBack"), Ease::easeOutBack);
  // Names match by exact case, and an unknown one gives nullopt instead of a default curve.
  EXPECT_EQ(easeFromName("easeoutback"), std::nullopt);
  EXPECT_EQ(easeFromName("spring"), std::nullopt);
}

TEST(Ease, KnownValues) {
  // The values can be worked out by hand: easeInCubic is 0.5^3 = 0.125, easeInSine is 1 - cos 45 =
  // 0.29289, easeOutExpo is 1 - 2^-5 = 0.96875 and easeOutCirc is sqrt(1 - 0.25) = 0.86603.
  const struct {
    Ease e;
    float t, want;
  } cases[] = {
      {Ease::linear, 0.3f, 0.3f},
      {Ease::easeInQuad, 0.5f, 0.25f},
      {Ease::easeOutQuad, 0.5f, 0.75f},
      {Ease::easeInCubic, 0.5f, 0.125f},
      {Ease::easeOutCubic, 0.5f, 0.875f},
      {Ease::easeInQuart, 0.5f, 0.0625f},
      {Ease::easeInQuint, 0.5f, 0.03125f},
      {Ease::easeInSine, 0.5f, 0.29289322f},
      {Ease::easeOutExpo, 0.5f, 0.96875f},
      {Ease::easeInExpo, 0.5f, 0.03125f},
      {Ease::easeOutCirc, 0.5f, 0.8660254f},
      {Ease::easeOutBounce, 0.5f, 0.765625f},
      {Ease::easeInBack, 0.5f, -0.0876975f},
      // Every in-out curve passes through the middle.
      {Ease::easeInOutQuad, 0.5f, 0.5f},
      {Ease::easeInOutCubic, 0.5f, 0.5f},
      {Ease::easeInOutQuart, 0.5f, 0.5f},
      {Ease::easeInOutQuint, 0.5f, 0.5f},
      {Ease::easeInOutSine, 0.5f, 0.5f},
      {Ease::easeInOutExpo, 0.5f, 0.5f},
      {Ease::easeInOutCirc, 0.5f, 0.5f},
      {Ease::easeInOutBack, 0.5f, 0.5f},
      {Ease::easeInOutBounce, 0.5f, 0.5f},
      {Ease::easeInOutElastic, 0.5f, 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.want, 1e-5f) << easeName(c.e);
}

TEST(Ease, OutMirrorsInAndBackOvershoots) {
  const struct {
    Ease in, out;
  } families[] = {
      {Ease::easeInQuad, Ease::easeOutQuad},     {Ease::easeInCubic, Ease::easeOutCubic},
      {Ease::easeInQuart, Ease::easeOutQuart},   {Ease::easeInQuint, Ease::easeOutQuint},
      {Ease::easeInSine, Ease::easeOutSine},     {Ease::easeInExpo, Ease::easeOutExpo},
      {Ease::easeInCirc, Ease::easeOutCirc},     {Ease::easeInBack, Ease::easeOutBack},
      {Ease::easeInBounce, Ease::easeOutBounce}, {Ease::easeInElastic, Ease::easeOutElastic},
  };
  // An out curve is its in curve turned about the middle. For quad at 0.1: 1 - 0.9^2 = 0.19. The
  // times are spread unevenly so that the separate pieces of bounce are met too.
  for (const auto& f : families)
    for (float t : {0.1f, 0.27f, 0.5f, 0.8f, 0.95f})
      EXPECT_NEAR(ease(f.out, t), 1 - ease(f.in, 1 - t), 1e-5f) << easeName(f.out) << " at " << t;

  // The last sample, at t = 1, already gives 1, so a curve that never overshot would peak at 1 and
  // miss the 0.01 tolerance around 1.1.
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, ease(Ease::easeOutBack, i / 100.0f));
  EXPECT_NEAR(peak, 1.1f, 0.01f) << "easeOutBack swells about 10% past its target";
}
