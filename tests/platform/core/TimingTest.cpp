// Time, timed calls and routines: scaled versus real waits, cancellation, ownership.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "support/TestConfig.h"

using namespace eng;

namespace {

// Each test drives its own Engine by hand: tick(dt) advances one frame of known length, so waits
// and timed calls can be counted in whole frames. Waiter supplies the routines. Each of them
// appends to marks when a step runs, and the tests watch from outside for marks to fill. Routines
// and timed calls belong to the component that started them, so a component has to exist before
// anything can be scheduled on it.
struct Waiter : Component {
  std::vector<double> marks;  // scaled time when each step ran
  Routine scaled(float s) {
    co_await wait(s);
    marks.push_back(engine().time().time);
  }
  Routine real(float s) {
    co_await waitRealtime(s);
    marks.push_back(engine().time().time);
  }
  Routine frames() {
    for (int i = 0; i < 3; ++i) {
      marks.push_back(static_cast<double>(engine().time().frameCount));
      co_await nextFrame();
    }
  }
};

}  // namespace

TEST(Timing, ScaledWaitStretchesWithTimeScaleRealWaitDoesNot) {
  const struct {
    float scale;
    int scaledFrames;
    int realFrames;
  } cases[] = {{1.0f, 10, 10}, {0.5f, 20, 10}, {0.75f, 14, 10}};
  // With 0.1 s ticks, scale 0.75 adds 0.075 s a frame, so a 1 s wait needs 13.3 frames and ends in
  // the 14th. At 0.5 it takes 20, while the real wait takes 10 at every scale.
  for (const auto& c : cases) {
    Engine e(quiet());
    e.time().timeScale = c.scale;
    auto& w = e.createObject("w").addComponent<Waiter>();
    int scaledAt = -1, realAt = -1;
    w.startRoutine(w.scaled(1.0f));
    auto& w2 = e.createObject("w2").addComponent<Waiter>();
    w2.startRoutine(w2.real(1.0f));
    for (int f = 1; f <= 40; ++f) {
      e.tick(0.1f);
      if (scaledAt < 0 && !w.marks.empty()) scaledAt = f;
      if (realAt < 0 && !w2.marks.empty()) realAt = f;
    }
    EXPECT_EQ(scaledAt, c.scaledFrames) << "scale " << c.scale;
    EXPECT_EQ(realAt, c.realFrames) << "scale " << c.scale;
  }
}

TEST(Timing, ZeroWaitResumesNextFrameAndNextFrameStepsOnce) {
  Engine e(quiet());
  auto& w = e.createObject("w").addComponent<Waiter>();
  w.startRoutine(w.scaled(0));
  EXPECT_TRUE(w.marks.empty()) << "wait(0) never resumes in the frame it started";
  e.tick(0.016f);
  EXPECT_EQ(w.marks.size(), 1u);
  auto& f = e.createObject("f").addComponent<Waiter>();
  f.startRoutine(f.frames());
  e.tick(0.016f);
  e.tick(0.016f);
  // The first mark is made inside startRoutine, while frameCount is still 1 from the tick before
  // it. The two later ticks add 2 and 3.
  EXPECT_EQ(f.marks, (std::vector<double>{1, 2, 3}));
}

TEST(Timing, RoutinesAndTimedCallsEndWithTheirComponent) {
  Engine e(quiet());
  GameObject& o = e.createObject("o");
  auto& w = o.addComponent<Waiter>();
  int calls = 0;
  w.startRoutine(w.scaled(0.5f));
  w.invoke("later", 0.5f, [&] { ++calls; });
  e.destroy(o);
  // 1.2 s in all, well past the 0.5 s at which both the routine and the call would have come due.
  for (int i = 0; i < 60; ++i) e.tick(0.02f);
  EXPECT_EQ(calls, 0);
}

TEST(Timing, TimedCallsByNameCancelAndRepeat) {
  Engine e(quiet());
  auto& c = e.createObject("o").addComponent<Waiter>();
  std::vector<std::string> order;
  // Registered before "a" but due after it, so the expected order shows that due time decides, not
  // the order of the calls.
  c.invoke("b", 0.2f, [&] { order.push_back("b"); });
  c.invoke("a", 0.1f, [&] { order.push_back("a"); });
  c.invoke("gone", 0.1f, [&] { order.push_back("gone"); });
  int ticks = 0;
  c.invokeRepeating("tick", 0.0f, 0.25f, [&] { ++ticks; });
  EXPECT_TRUE(c.isInvoking("gone"));
  c.cancelInvoke("gone");
  EXPECT_FALSE(c.isInvoking("gone"));
  for (int i = 0; i < 10; ++i) e.tick(0.1f);  // 1.0 s: ticks at 0, .25, .5, .75, 1.0
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ticks, 5);
  e.time().timeScale = 0;
  for (int i = 0; i < 10; ++i) e.tick(0.1f);
  EXPECT_EQ(ticks, 5) << "timed calls stop with scaled time";
}

TEST(Timing, StopRoutineFromInsideItself) {
  struct SelfStop : Component {
    int steps = 0;
    RoutineId id = 0;
    Routine run() {
      for (;;) {
        // The first step runs inside startRoutine, before its result is stored in id, so the
        // earliest step that can stop itself by id is the second. stopRoutine returns here and the
        // body still runs on to co_await, from which it is not resumed.
        if (++steps == 2) stopRoutine(id);
        co_await nextFrame();
      }
    }
  };
  Engine e(quiet());
  auto& s = e.createObject("s").addComponent<SelfStop>();
  s.id = s.startRoutine(s.run());
  for (int i = 0; i < 5; ++i) e.tick(0.016f);
  EXPECT_EQ(s.steps, 2);
  EXPECT_FALSE(s.isRoutineRunning(s.id));
}

TEST(Timing, PhysicsStepsAreFixedAndCapped) {
  struct Steps : Component {
    int n = 0;
    void fixedUpdate() override { ++n; }
  };
  Engine e(quiet());
  auto& s = e.createObject("s").addComponent<Steps>();
  for (int i = 0; i < 60; ++i) e.tick(1.0f / 60);
  EXPECT_EQ(s.n, 50);  // one second of 0.02 s steps
  s.n = 0;
  e.tick(5.0f);  // a stall: clamped and capped, no spiral
  EXPECT_LE(s.n, e.time().maxStepsPerFrame);
  s.n = 0;
  e.time().timeScale = 0.5f;
  for (int i = 0; i < 60; ++i) e.tick(1.0f / 60);
  // One second at half scale is 0.5 s, or 25 steps. The exact count also shows that the stall left
  // no backlog of steps behind.
  EXPECT_EQ(s.n, 25);
}

TEST(Timing, PausedEngineFreezesTime) {
  Engine e(quiet());
  e.tick(0.1f);
  const double t = e.time().time;
  e.setPaused(true);
  for (int i = 0; i < 10; ++i) e.tick(0.1f);
  EXPECT_EQ(e.time().time, t);
  e.setPaused(false);
  e.tick(0.1f);
  // Only this one tick is added: the second that passed while paused is not caught up.
  EXPECT_NEAR(e.time().time, t + 0.1, 1e-6);
}

// A real-time timed call is due after real seconds whatever the scale, at 0 too; the scaled
// ones wait. The smoothed frame time stops with the scale at once, and takes it up again at once.
TEST(Timing, RealTimeCallsRunWhileTheScaleIsZeroAndSmoothTimeStopsWithIt) {
  Engine e(quiet());
  auto& c = e.createObject("o").addComponent<Waiter>();
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) e.tick(0.1f);
  EXPECT_NEAR(e.time().smoothDeltaTime, 0.1f, 1e-6f);
  e.time().timeScale = 0;
  c.invoke("scaled", 0.2f, [&] { order.push_back("scaled"); });
  c.invokeRealtime("real", 0.3f, [&] { order.push_back("real"); });
  // Added after "real" but due before it, so it must also run first.
  c.invokeRealtime("sooner", 0.2f, [&] { order.push_back("sooner"); });
  EXPECT_TRUE(c.isInvoking("real"));
  e.tick(0.1f);
  EXPECT_EQ(e.time().smoothDeltaTime, 0.0f) << "nothing creeps on while the world stands still";
  for (int i = 0; i < 9; ++i) e.tick(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"sooner", "real"}));
  e.time().timeScale = 0.5f;
  e.tick(0.1f);
  EXPECT_NEAR(e.time().smoothDeltaTime, 0.05f, 1e-6f);
  // Scaled time gains 0.05 s a tick, so with the tick above it reaches 0.25 s, past the 0.2 s that
  // "scaled" has been waiting for since the scale was 0.
  for (int i = 0; i < 4; ++i) e.tick(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"sooner", "real", "scaled"}));
}
