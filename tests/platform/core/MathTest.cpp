// Angle helpers: the heading read alone agrees exactly with the full Euler reading, gimbal lock
// included, so code may use either.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

using namespace eng;

TEST(Math, YawAloneMatchesTheEulerYaw) {
  const Vec3 eulers[] = {{0, 0, 0},    {0, 90, 0},    {0, 270, 0},     {10, 200, 30},    {-45, 33, -170},
                         {90, 40, 20}, {-90, 40, 20}, {89.999f, 0, 5}, {0, 179.9f, 180}, {300, 359, 1}};
  for (const Vec3& e : eulers) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    const Quat q = quatFromEuler(e);
    EXPECT_EQ(yawFromQuat(q), eulerFromQuat(q).y);
    EXPECT_EQ(yawFromQuat(q * 3.0f), eulerFromQuat(q * 3.0f).y) << "not unit length";
  }
}
