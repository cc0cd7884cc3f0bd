// The tween service driven through Engine::tick: takeover, single completion, delays and defaults,
// paths, alpha, loops, and targets that go away.
#include <gtest/gtest.h>

#include "platform/core/Alpha.h"
#include "platform/core/Engine.h"
#include "platform/core/WaypointPath.h"
#include "platform/tween/Install.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace eng;
using namespace eng::tween;

namespace {

// Keeps its alpha in a plain public field, so the tests read what a fade wrote without going
// through the interface.
struct Fadeable : Component, AlphaTarget {
  float a = 1;
  float alpha() const override { return a; }
  void setAlpha(float v) override { a = v; }
};

class TweenTest : public ::testing::Test {
 protected:
  // Installation has to come before a test body runs, because tweens() dereferences the system
  // pointer without a check. quiet() is static, so it can be called while the engine member is
  // still being constructed.
  TweenTest() : engine(quiet()) { installTweens(engine); }
  static EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
  }
  // Turns a duration into whole ticks, rounding to the nearest: the float quotient can land just
  // under an integer, and plain truncation would then lose a frame. run(0.05f) makes 5 ticks of
  // 0.01 s.
  void run(float seconds, float dt = 0.01f) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) engine.tick(dt);
  }
  float now() const { return static_cast<float>(engine.time().time); }
  TweenSystem& tweens() { return *engine.system<TweenSystem>(); }

  Engine engine;
};

// Compares axis by axis, so a failure shows which coordinate is off, with the label telling the
// calls apart.
void expectVec(Vec3 got, Vec3 want, float tol, const char* what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace

namespace {
// A screen button that pops when tapped: a swell, then a shrink that takes over 0.05 s in.
struct Button : Component {
  Vec3 rest{0.2f, 0.1f, 1};
  // Set by the test and consumed by the next update, so the tweens are started from inside a tick,
  // as game code would start them.
  bool tapped = false;
  // Engine times in seconds; -1 stands for "has not happened yet".
  double tapAt = -1, doneAt = -1;
  int growDone = 0, shrinkDone = 0;
  TweenId grow = 0;
  // Requests both scale tweens in the same frame. The delay lets the swell run alone for 0.05 s,
  // then the shrink takes the property over. Clearing the flag first keeps one tap from starting a
  // new pair every frame.
  void update() override {
    if (!tapped) return;
    tapped = false;
    tapAt = engine().time().time;
    // The id is kept so that the test can ask later whether the swell is still running; it aims at
    // (0.21, 0.11, 1).
    grow = scaleTo(gameObject(), rest + Vec3(0.01f, 0.01f, 0),
                   {.time = 0.1f, .ease = Ease::easeOutBack, .onComplete = [this] { ++growDone; }});
    scaleTo(gameObject(), rest, {.time = 0.1f, .delay = 0.05f, .ease = Ease::linear, .onComplete = [this] {
                                   ++shrinkDone;
                                   doneAt = engine().time().time;
                                 }});
  }
};
}  // namespace

TEST_F(TweenTest, NewerTweenOfAPropertyTakesOverAndTheCompletionFiresOnceAtTheEnd) {
  GameObject& o = engine.createObject("button");
  auto& b = o.addComponent<Button>();
  o.transform().setLocalScale(b.rest);
  run(0.1f);
  b.tapped = true;
  engine.tick(0.01f);  // the tap's frame: the pop starts now and has not advanced yet
  EXPECT_EQ(o.transform().localScale(), b.rest);
  // Five ticks use up the shrink's delay and bring the 0.1 s swell to its half, hence the 0.5
  // given to the easing curve below.
  run(0.05f);
  // The shrink began this frame from where the swell had got to, so there is no jump.
  EXPECT_NEAR(o.transform().localScale().x, b.rest.x + 0.01f * ease(Ease::easeOutBack, 0.5f), 1e-5f);
  EXPECT_FALSE(isRunning(b.grow)) << "the swell was dropped when the shrink began";
  // Nine tenths of the linear shrink: a tenth of the gap to the rest scale is left, so the size is
  // still above it and nothing has completed.
  run(0.09f);
  EXPECT_GT(o.transform().localScale().x, b.rest.x);
  EXPECT_EQ(b.shrinkDone, 0);
  run(0.01f);
  EXPECT_EQ(o.transform().localScale(), b.rest) << "exactly at rest 0.15 s after the tap";
  EXPECT_EQ(b.shrinkDone, 1);
  // 0.05 s of delay plus 0.1 s of shrinking; both stamps come from the engine's clock, so the wait
  // before the tap does not count.
  EXPECT_NEAR(b.doneAt - b.tapAt, 0.15, 1e-4);
  // Long enough for a second completion, or a late one from the dropped swell, to show up in the
  // counters.
  run(0.5f);
  EXPECT_EQ(b.shrinkDone, 1);
  EXPECT_EQ(b.growDone, 0) << "a dropped tween never completes";
  EXPECT_FALSE(isTweening(o));
}

TEST_F(TweenTest, DefaultsAreOneSecondEaseOutExpoAndADelayedTweenStartsWhereTheObjectIsThen) {
  GameObject& a = engine.createObject("a");
  // No options are passed, so this call depends on the default time and ease; the checks at 0.5 s
  // and 1 s pin both down.
  moveTo(a, Vec3(10, 0, 0));
  run(0.5f);
  EXPECT_NEAR(a.transform().position().x, 10 * ease(Ease::easeOutExpo, 0.5f), 1e-3f);
  run(0.5f);
  EXPECT_EQ(a.transform().position(), Vec3(10, 0, 0));
  EXPECT_FALSE(isTweening(a));

  GameObject& b = engine.createObject("b");
  moveTo(b, Vec3(10, 0, 0), {.time = 1, .delay = 0.5f, .ease = Ease::linear});
  run(0.25f);
  EXPECT_EQ(b.transform().position(), Vec3(0)) << "nothing moves during the delay";
  // Moved by hand while the tween still waits. A start position captured at the call would be 0
  // and give 5 at the check below instead of 7.
  b.transform().setPosition(Vec3(4, 0, 0));
  // The first 0.25 s finish the delay and the other 0.5 s are half the tween: 4 + (10 - 4) * 0.5 =
  // 7.
  run(0.75f);  // 0.5 s into the run
  EXPECT_NEAR(b.transform().position().x, 7, 1e-3f) << "from 4 (where it was at 0.5 s) half way to 10";
}

TEST_F(TweenTest, MoveByUsesTheObjectsOwnAxesAndLocalMoveToTheParentsSpace) {
  GameObject& text = engine.createObject("score");
  text.transform().setEulerAngles(Vec3(0, 90, 0));  // its up is world up, its forward world +X
  // The offset is read in the object's turned axes: 1 along its up stays world Y, and 2 along its
  // forward becomes world X, which gives (2, 1, 0).
  moveBy(text, Vec3(0, 1, 2), {.time = 1, .ease = Ease::linear});
  GameObject& parent = engine.createObject("parent");
  parent.transform().setPosition(Vec3(100, 0, 0));
  GameObject& child = engine.createObject("child", &parent);
  // The target is in the parent's space, so with the parent at x = 100 the world position checked
  // below is (101, 2, 3).
  moveTo(child, Vec3(1, 2, 3), {.time = 0.5f, .local = true});
  run(1);
  expectVec(text.transform().position(), Vec3(2, 1, 0), 1e-4f, "moveBy");
  expectVec(child.transform().position(), Vec3(101, 2, 3), 1e-4f, "local moveTo");
}

TEST_F(TweenTest, CompletionIsSkippedWhenItsOwnerIsGoneAndMayStartTheNextTween) {
  GameObject& o = engine.createObject("o");
  GameObject& owner = engine.createObject("page");
  // The completions add different amounts, 1 for the scale and 10 for the second fade, so a total
  // of exactly 10 proves that the first was skipped and the second ran once.
  int calls = 0;
  scaleTo(o, Vec3(2), {.time = 0.2f, .onComplete = [&] { ++calls; }, .completeOwner = owner});
  // Only the owner of the completion goes away; the scaled object lives on, so its tween must
  // still reach its target.
  engine.destroy(owner);
  // A chain: the first fade's completion starts the second, which completes too.
  auto& f = o.addComponent<Fadeable>();
  // The second fade is started from inside the first one's completion, so the tween system has to
  // accept new tweens while it is finishing others. The captured locals outlive the run below,
  // which both callbacks need.
  fadeTo(o, 0.5f, {.time = 0.1f, .ease = Ease::linear, .onComplete = [&] {
                     fadeTo(o, 0, {.time = 0.1f, .ease = Ease::linear, .onComplete = [&] { calls += 10; }});
                   }});
  run(0.5f);
  EXPECT_EQ(o.transform().localScale(), Vec3(2)) << "the tween itself still ran";
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(f.a, 0);
}

TEST_F(TweenTest, DestroyedOrStoppedTargetsEndWithoutCompletion) {
  int calls = 0;
  GameObject& doomed = engine.createObject("doomed");
  GameObject& stopped = engine.createObject("stopped");
  for (GameObject* o : {&doomed, &stopped}) {
    moveTo(*o, Vec3(5), {.time = 1, .onComplete = [&] { ++calls; }});
    // Still inside its delay at 0.3 s, so destroying and stopping are tested on a waiting tween as
    // well as on the running move.
    rotateBy(*o, Vec3(0, 1, 0), {.time = 1, .delay = 0.5f, .onComplete = [&] { ++calls; }});
  }
  run(0.3f);
  engine.destroy(doomed);
  stop(stopped);
  EXPECT_FALSE(isTweening(stopped));
  // Taken after the stop, so the last check shows that the object stays where it was, neither
  // snapping to the target nor going back.
  const Vec3 where = stopped.transform().position();
  // Well past 1.5 s, when the latest of these tweens would have ended, so a completion that
  // wrongly survived would be counted.
  run(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens().count(), 0u);
  EXPECT_EQ(stopped.transform().position(), where);
}

TEST_F(TweenTest, InactiveOrPausedObjectsHoldTheirTweens) {
  GameObject& hidden = engine.createObject("hidden");
  GameObject& paused = engine.createObject("paused");
  for (GameObject* o : {&hidden, &paused}) moveTo(*o, Vec3(1, 0, 0), {.time = 1, .ease = Ease::linear});
  run(0.25f);
  hidden.setActive(false);
  setPaused(paused, true);
  // As long as the whole tween: if time still counted for a held object, it would have arrived at
  // 1 by now.
  run(1);
  for (GameObject* o : {&hidden, &paused}) {
    EXPECT_NEAR(o->transform().position().x, 0.25f, 1e-4f) << o->name();
    EXPECT_TRUE(isTweening(*o)) << o->name();
  }
  hidden.setActive(true);
  setPaused(paused, false);
  // Progress resumes from the held quarter: 0.25 + 0.5 = 0.75, with the second spent on hold left
  // out.
  run(0.5f);
  for (GameObject* o : {&hidden, &paused}) EXPECT_NEAR(o->transform().position().x, 0.75f, 1e-4f) << o->name();
}

TEST_F(TweenTest, LoopsRestartOrSwingAndNeverComplete) {
  const struct {
    Loop loop;
    // Seconds run and the x expected then, for a one second move from 0 to 1. At 1.25 s a
    // restarting loop is a quarter into its second pass (0.25), while a swinging one is a quarter
    // of the way back (0.75). At 2 s the swing is at its start again.
    float at, wantX;
  } cases[] = {
      {Loop::Loop, 1.25f, 0.25f},   {Loop::Loop, 2.5f, 0.5f},     {Loop::PingPong, 1.25f, 0.75f},
      {Loop::PingPong, 2.5f, 0.5f}, {Loop::PingPong, 2.0f, 0.0f},
  };
  for (const auto& c : cases) {
    // Each case has its own engine, because a looping tween never ends and would otherwise run on
    // into the next case.
    Engine e(quiet());
    installTweens(e);
    GameObject& o = e.createObject("o");
    int calls = 0;
    moveTo(o, Vec3(1, 0, 0), {.time = 1, .ease = Ease::linear, .loop = c.loop, .onComplete = [&] { ++calls; }});
    // Rounds to whole ticks as run() does; run() itself drives the fixture's engine, not this one.
    for (int i = 0, n = static_cast<int>(c.at / 0.01f + 0.5f); i < n; ++i) e.tick(0.01f);
    EXPECT_NEAR(o.transform().position().x, c.wantX, 1e-3f) << "loop " << static_cast<int>(c.loop) << " at " << c.at;
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(isTweening(o));
  }
}

TEST_F(TweenTest, RotateByTurnsAboutOwnAxesAndShakeComesBackToRest) {
  GameObject& car = engine.createObject("car");
  // The amount is in full turns, so 0.25 is 90 degrees and half the time gives 45.
  rotateBy(car, Vec3(0, 0.25f, 0), {.time = 1, .ease = Ease::linear});
  run(0.5f);
  EXPECT_NEAR(car.transform().eulerAngles().y, 45, 1e-2f);
  run(0.5f);
  EXPECT_NEAR(car.transform().eulerAngles().y, 90, 1e-2f);

  // Three full turns back end where they started.
  rotateBy(car, Vec3(0, -3, 0), {.time = 1, .ease = Ease::linear});
  // Half of -3 turns is -540 degrees; 90 - 540 = -450, which is the same heading as 270.
  // Interpolating between the start and end rotations alone would show no motion, since they are
  // equal.
  run(0.5f);
  EXPECT_NEAR(car.transform().eulerAngles().y, 270, 1e-2f) << "1.5 turns back from 90";
  run(0.5f);
  EXPECT_NEAR(car.transform().eulerAngles().y, 90, 1e-2f);

  GameObject& badge = engine.createObject("badge");
  const Quat base = quatFromEuler(Vec3(0, 30, 0));
  badge.transform().setRotation(base);
  shakeRotation(badge, Vec3(2, 2, 2), {.time = 0.5f});
  float biggest = 0;
  // Samples every frame of the 0.5 s shake and keeps the largest deviation, since the last frame
  // is back at rest and would show nothing.
  for (int i = 0; i < 50; ++i) {
    engine.tick(0.01f);
    // Multiplying by the inverse of the base leaves only the turn away from it, whose angle is the
    // size of the shake about any axis.
    biggest = std::max(biggest, glm::degrees(glm::angle(glm::inverse(base) * badge.transform().rotation())));
  }
  EXPECT_GT(biggest, 0.1f) << "it shook";
  // Two degrees on three axes at once combine to about 2 * sqrt(3) = 3.46 degrees, hence a limit
  // above 2.
  EXPECT_LT(biggest, 3.5f) << "within the amplitude of 2 degrees per axis";
  EXPECT_LT(glm::degrees(glm::angle(glm::inverse(base) * badge.transform().rotation())), 1e-2f);
}

TEST_F(TweenTest, FadeReachesEveryAlphaTargetOnTheObjectAndItsChildren) {
  GameObject& page = engine.createObject("page");
  auto& own = page.addComponent<Fadeable>();
  GameObject& child = engine.createObject("label", &page);
  auto& childAlpha = child.addComponent<Fadeable>();
  int done = 0;
  fadeTo(page, 0, {.time = 2, .ease = Ease::linear, .onComplete = [&] { ++done; }});
  run(1);
  EXPECT_NEAR(own.a, 0.5f, 1e-4f);
  EXPECT_NEAR(childAlpha.a, 0.5f, 1e-4f);
  run(1);
  EXPECT_EQ(own.a, 0);
  EXPECT_EQ(childAlpha.a, 0);
  EXPECT_EQ(done, 1);

  // Nothing to fade: a clear log line, and the page flow waiting on the completion still goes on.
  GameObject& bare = engine.createObject("bare");
  // Shares the counter with the fade above, so 2 means one completion from each.
  fadeTo(bare, 0, {.time = 0.01f, .onComplete = [&] { ++done; }});
  run(0.05f);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(engine.log().contains("nothing to fade on \"bare\""));
}

namespace {
// An L-shaped path: (0,0,0) -> (10,0,0) -> (10,0,10), 20 units long.
void makePath(Engine& e) {
  // The path tests look the path up by this object's name, so the two must stay the same.
  GameObject& p = e.createObject("CameraFocusOnGoat3");
  p.addComponent<WaypointPath>().points = {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)};
}
}  // namespace

TEST_F(TweenTest, PathTweensFollowThePointsForwardOrReversedAndCanFaceAlong) {
  makePath(engine);
  const struct {
    bool reversed, face;
    // The facings expected on the first and the second leg. Reversed, the path goes from (10,0,10)
    // to the corner, facing -Z, and then to the origin, facing -X.
    Vec3 start, end, earlyFacing, lateFacing;
  } cases[] = {
      {false, true, Vec3(0, 0, 0), Vec3(10, 0, 10), Vec3(1, 0, 0), Vec3(0, 0, 1)},
      {true, true, Vec3(10, 0, 10), Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0)},
      {false, false, Vec3(0, 0, 0), Vec3(10, 0, 10), kForward, kForward},
  };
  for (const auto& c : cases) {
    GameObject& cam = engine.createObject("camera");
    // Put on the path's first point in travel order, so no way onto the path changes the distances
    // checked below.
    cam.transform().setPosition(c.start);
    moveAlongPath(cam, "CameraFocusOnGoat3", {.reversed = c.reversed, .faceAlong = c.face},
                  {.time = 1, .ease = Ease::linear});
    run(0.1f);
    // At 0.1 s the object is 2 units along the 20, well inside the first leg; at 0.9 s it is 18
    // along, on the second. A dot product above 0.9 allows about 26 degrees of error.
    EXPECT_GT(glm::dot(cam.transform().forward(), c.earlyFacing), 0.9f) << "reversed " << c.reversed;
    run(0.4f);
    expectVec(cam.transform().position(), Vec3(10, 0, 0), 1e-3f, "half the length is the corner");
    run(0.4f);
    EXPECT_GT(glm::dot(cam.transform().forward(), c.lateFacing), 0.9f) << "reversed " << c.reversed;
    run(0.1f);
    expectVec(cam.transform().position(), c.end, 1e-4f, "ends on the last point");
    engine.destroy(cam);
  }
}

TEST_F(TweenTest, PathStartsFromWhereTheObjectIsAndAMissingPathIsLoggedButCompletes) {
  makePath(engine);
  GameObject& goat = engine.createObject("goat");
  goat.transform().setPosition(Vec3(0, 0, -10));
  moveAlongPath(goat, "CameraFocusOnGoat3", {}, {.time = 1, .ease = Ease::linear});
  engine.tick(0.01f);
  // The path's first point is 10 units away, so snapping to it would fail this by far.
  EXPECT_LT(glm::distance(goat.transform().position(), Vec3(0, 0, -10)), 0.5f) << "no jump onto the path";
  run(1);
  expectVec(goat.transform().position(), Vec3(10, 0, 10), 1e-4f, "end");

  GameObject& lost = engine.createObject("lost");
  int done = 0;
  // The wait below is longer than the tween's time, so the test accepts a completion fired at once
  // as well as one fired after 0.2 s.
  moveAlongPath(lost, "NoSuchPath", {}, {.time = 0.2f, .onComplete = [&] { ++done; }});
  run(0.3f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(lost.transform().position(), Vec3(0));
  EXPECT_TRUE(engine.log().contains("no path named \"NoSuchPath\""));
}

// With the time scale at 0 (a paused world) a scaled tween holds where it is, while an unscaled one
// (a page over it) runs its delay and time in real seconds and completes; at another scale it still
// takes real seconds.
TEST_F(TweenTest, UnscaledTweensRunOnRealTimeWhileScaledOnesWaitForTheScale) {
  const struct {
    float scale;
    // The scaled object's x after one real second. At scale 0.5 that is 0.5 s of a 2 s move, a
    // quarter of the way to 10.
    float scaledAfterOne;
  } cases[] = {{0, 0}, {0.5f, 2.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    engine.time().timeScale = c.scale;
    // Each case makes its own pair; the previous world object keeps its unfinished tween, which
    // does not touch the new objects.
    GameObject& world = engine.createObject("world");
    GameObject& page = engine.createObject("page");
    int done = 0;
    moveTo(world, {10, 0, 0}, {.time = 2, .ease = Ease::linear});
    moveTo(page, {10, 0, 0},
           {.time = 0.5f, .delay = 0.5f, .ease = Ease::linear, .onComplete = [&] { ++done; }, .unscaled = true});
    // 0.5 s of delay and then half of the 0.5 s move, in real time at either scale.
    run(0.75f);
    EXPECT_NEAR(page.transform().position().x, 5, 1e-3f) << "half way through, after its real half second of delay";
    run(0.25f);
    EXPECT_EQ(page.transform().position().x, 10);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(world.transform().position().x, c.scaledAfterOne, 1e-3f);
    engine.time().timeScale = 1;
  }
}
