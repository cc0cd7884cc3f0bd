// The remembered answer: asked again only when the input differs in any bit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/LastAnswer.h"
#include "platform/core/Math.h"

TEST(LastAnswer, AsksAgainOnlyForAnotherInputBitForBit) {
  int asked = 0;
  auto yaw = [&](eng::Quat q) {
    ++asked;
    return eng::yawFromQuat(q);
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const eng::Quat a = eng::quatFromEuler({0, 30, 0}), b = eng::quatFromEuler({0, 60, 0});
  const struct {
    eng::Quat in;
    int askedAfter;
  } steps[] = {
      {a, 1},
      {a, 1},
      {b, 2},
      {a, 3},
      {{1, 0, 0, 0}, 4},
      {{1, -0.0f, 0, 0}, 5},  // equal as numbers, not as bits
      {{nan, 0, 0, 0}, 6},
      {{nan, 0, 0, 0}, 6},  // the same bits: the same (NaN) answer
  };
  eng::LastAnswer<eng::Quat, float> memo;
  for (const auto& s : steps) {
    const float got = memo.get(s.in, yaw);
    EXPECT_EQ(asked, s.askedAfter);
    const float want = eng::yawFromQuat(s.in);
    if (std::isnan(want))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_EQ(got, want);
  }
}
