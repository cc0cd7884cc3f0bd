// The automatic render scale: long frames lower it, quick ones raise it slowly, hitches and pauses
// change nothing, and it stays in its range.
#include <gtest/gtest.h>

#include "platform/render/RenderScale.h"

namespace {

float run(eng::RenderScaleGovernor& g, float scale, float frame, float seconds) {
  for (float t = 0; t < seconds; t += frame) scale = g.update(frame, scale);
  return scale;
}

}  // namespace

TEST(RenderScale, FollowsTheFrameTimeWithinItsRange) {
  struct Case {
    const char* what;
    float start, frame, seconds, expected;
  };
  const Case cases[] = {
      {"30 fps: a step down every half second, to the floor", 1, 1 / 30.0f, 3, 0.5f},
      {"30 fps for a moment: one step", 1, 1 / 30.0f, 0.6f, 0.9f},
      {"60 fps: half a step up after three seconds", 0.7f, 1 / 60.0f, 3.1f, 0.75f},
      {"60 fps for long: up to full size, never past it", 0.5f, 1 / 60.0f, 60, 1},
      {"52 fps: between the two, nothing changes", 0.8f, 1 / 52.0f, 10, 0.8f},
      {"hitches (a scene load) change nothing", 1, 0.5f, 10, 1},
      {"paused: nothing", 0.8f, 0, 1, 0.8f},
      {"a scale out of range is brought in", 3, 1 / 52.0f, 0.1f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::RenderScaleGovernor g;
    if (c.frame <= 0) {
      EXPECT_FLOAT_EQ(g.update(0, c.start), c.start);
      continue;
    }
    EXPECT_NEAR(run(g, c.start, c.frame, c.seconds), c.expected, 1e-4f);
  }
}

TEST(RenderScale, ASingleLongFrameDoesNotLowerIt) {
  eng::RenderScaleGovernor g;
  float s = run(g, 1, 1 / 60.0f, 1);
  s = g.update(0.1f, s);  // one slow frame among quick ones
  EXPECT_FLOAT_EQ(run(g, s, 1 / 60.0f, 1), 1);
}
