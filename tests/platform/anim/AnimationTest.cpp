// The clip player on a small part hierarchy: cross-fades, play, speed and length, clip events,
// removed parts and a switched-off player.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Install.h"
#include "platform/core/Engine.h"
#include "support/Yaw.h"

using namespace eng;

namespace {

struct OnStep {
  static constexpr const char* name = "OnStep";
};

struct StepCounter : Component, Receiver<OnStep> {
  int steps = 0;
  void receive(const OnStep&) override { ++steps; }
};

// A goat-like rig: Goat / Body / {Head, LegFL, LegFR, LegBL, LegBR}.
class AnimationFixture : public ::testing::Test {
 protected:
  AnimationFixture() : e(quiet()) {
    installAnimation(e);
    registerMessage<OnStep>();
    goat = &e.createObject("Goat");
    body = &e.createObject("Body", goat);
    head = &e.createObject("Head", body);
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"}) e.createObject(leg, body);
    head->transform().setLocalPosition({0, 1, 1});
  }
  static EngineConfig quiet() {
    EngineConfig c;
    c.echoLog = false;
    return c;
  }
  // A clip that holds the head turned by `yaw` degrees.
  static AnimationClipPtr turn(const char* name, float yaw, float length = 1) {
    auto c = AnimationClip::make(name, {.length = length});
    c->eulers("Body/Head", {{0, {0, yaw, 0}}, {length, {0, yaw, 0}}});
    return c;
  }
  void run(float seconds, float dt = 0.05f) {
    for (float t = 0; t + 1e-4f < seconds; t += dt) e.tick(dt);
  }

  Engine e;
  GameObject* goat;
  GameObject* body;
  GameObject* head;
};

}  // namespace

TEST_F(AnimationFixture, CrossFadeBlendsWeightsLinearlyAndPose) {
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {turn("A", 0), turn("B", 90)}});
  ASSERT_TRUE(anim.play("A"));
  e.tick(0.05f);
  ASSERT_TRUE(anim.crossFade("B", 0.3f));
  run(0.15f);
  EXPECT_NEAR(anim.state("A")->weight, 0.5f, 1e-4f);
  EXPECT_NEAR(anim.state("B")->weight, 0.5f, 1e-4f);
  EXPECT_NEAR(yawOf(*head), 45, 0.5f);  // half of each, by slerp
  EXPECT_EQ(anim.currentClip(), "B");
  run(0.15f);
  EXPECT_NEAR(anim.state("B")->weight, 1, 1e-4f);
  EXPECT_FALSE(anim.isPlaying("A"));  // faded out and stopped
  EXPECT_NEAR(yawOf(*head), 90, 0.01f);
}

TEST_F(AnimationFixture, CrossFadeAskedEveryFrameStillEndsOnTime) {
  auto& anim =
      goat->addComponent<Animation>(AnimationDef{.clips = {turn("A", 0), turn("B", 90)}, .playAutomatically = "A"});
  e.tick(0.05f);
  for (int i = 0; i < 6; ++i) {
    anim.crossFade("B", 0.3f);  // as a controller does each frame it keeps walking
    e.tick(0.05f);
  }
  EXPECT_FALSE(anim.isPlaying("A"));
  EXPECT_NEAR(anim.state("B")->weight, 1, 1e-4f);
}

TEST_F(AnimationFixture, PlaySwitchesAtOnceWhileCrossFadeTakesItsTime) {
  auto& anim =
      goat->addComponent<Animation>(AnimationDef{.clips = {turn("A", 0), turn("B", 90)}, .playAutomatically = "A"});
  e.tick(0.05f);
  EXPECT_TRUE(anim.isPlaying("A"));
  anim.play("B");
  e.tick(0.05f);
  EXPECT_FALSE(anim.isPlaying("A"));
  EXPECT_NEAR(anim.state("B")->weight, 1, 1e-6f);
  EXPECT_NEAR(yawOf(*head), 90, 0.01f);

  // Playing the clip that plays keeps its time; a stopped clip starts again from 0.
  run(0.2f);
  const float t = anim.state("B")->time;
  anim.play("B");
  EXPECT_FLOAT_EQ(anim.state("B")->time, t);
  anim.stop();
  EXPECT_FALSE(anim.isPlaying());
  anim.play("B");
  EXPECT_FLOAT_EQ(anim.state("B")->time, 0);
}

TEST_F(AnimationFixture, CrossFadeFromNothingRisesFromTheRestPose) {
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {turn("B", 90)}});
  e.tick(0.05f);
  anim.crossFade("B", 0.2f);
  e.tick(0.1f);
  EXPECT_NEAR(yawOf(*head), 45, 0.5f);
  EXPECT_EQ(head->transform().localPosition(), Vec3(0, 1, 1));  // channels without keys are left alone
}

TEST_F(AnimationFixture, SpeedScalesTimeNotLength) {
  auto clip = AnimationClip::make("Swing", {.length = 1, .wrap = WrapMode::Once});
  clip->eulers("Body/Head", {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {clip}});
  anim.play("Swing");
  anim.state("Swing")->speed = 2;
  run(0.25f);
  EXPECT_FLOAT_EQ(anim.state("Swing")->length(), 1);
  EXPECT_NEAR(anim.state("Swing")->time, 0.5f, 1e-4f);
  EXPECT_NEAR(yawOf(*head), 45, 0.5f);
  // A once clip ends at its length, stops, and leaves its last pose.
  run(0.3f);
  EXPECT_FALSE(anim.isPlaying("Swing"));
  EXPECT_NEAR(yawOf(*head), 90, 0.01f);
}

TEST_F(AnimationFixture, MissingClipNamesAreReportedNotFatal) {
  auto& anim = goat->addComponent<Animation>();
  EXPECT_FALSE(anim.play("Walk"));
  EXPECT_FALSE(anim.crossFade("Walk"));
  EXPECT_FALSE(anim.isPlaying("Walk"));
  EXPECT_FALSE(anim.stop("Walk"));
  EXPECT_EQ(anim.state("Walk"), nullptr);
  EXPECT_EQ(anim.clip("Walk"), nullptr);
  EXPECT_EQ(anim.addClip(nullptr), nullptr);
  e.tick(0.05f);
}

// Events fire once per pass through their time, at any speed and frame length, across wraps.
struct EventCase {
  const char* label;
  WrapMode wrap;
  float eventAt;  // clip length is 1 s
  float speed;
  float dt;
  float seconds;
  int expected;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.label; }

class ClipEvents : public AnimationFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ClipEvents, FireOncePerPass) {
  const EventCase& c = GetParam();
  auto clip = AnimationClip::make("Walk", {.length = 1, .wrap = c.wrap});
  clip->eulers("Body/LegFL", {{0, {-20, 0, 0}}, {0.5f, {20, 0, 0}}, {1, {-20, 0, 0}}}).event(c.eventAt, "OnStep");
  auto& counter = goat->addComponent<StepCounter>();
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {clip}});
  anim.play("Walk");
  anim.state("Walk")->speed = c.speed;
  run(c.seconds, c.dt);
  EXPECT_EQ(counter.steps, c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Passes, ClipEvents,
    ::testing::Values(EventCase{"loop, mid-clip", WrapMode::Loop, 0.5f, 1, 1 / 60.f, 2.9f, 3},
                      EventCase{"loop at speed 2", WrapMode::Loop, 0.5f, 2, 1 / 60.f, 2.9f, 6},
                      EventCase{"loop, long frames over the wrap", WrapMode::Loop, 0.5f, 1, 0.2f, 2.9f, 3},
                      EventCase{"loop, speed 5: frames longer than a pass", WrapMode::Loop, 0.5f, 5, 0.24f, 2.4f, 12},
                      EventCase{"loop, at the start: once per pass", WrapMode::Loop, 0, 1, 0.05f, 2.9f, 3},
                      EventCase{"loop, at the end", WrapMode::Loop, 1, 1, 0.05f, 2.9f, 2},
                      EventCase{"once", WrapMode::Once, 0.5f, 1, 0.05f, 2.9f, 1},
                      EventCase{"clamp forever, at the end", WrapMode::ClampForever, 1, 1, 0.05f, 2.9f, 1},
                      EventCase{"ping-pong: out and back", WrapMode::PingPong, 0.25f, 1, 0.05f, 2.9f, 3},
                      EventCase{"backwards loop", WrapMode::Loop, 0.5f, -1, 0.05f, 2.9f, 3}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(AnimationFixture, FadingOutClipSendsNoEvents) {
  auto steps = AnimationClip::make("Trot", {.length = 0.2f});
  steps->eulers("Body/LegFL", {{0, {-20, 0, 0}}, {0.2f, {20, 0, 0}}}).event(0.1f, "OnStep");
  auto& counter = goat->addComponent<StepCounter>();
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {steps, turn("Idle", 0)}});
  anim.play("Trot");
  run(0.45f);
  const int before = counter.steps;
  EXPECT_EQ(before, 2);
  anim.crossFade("Idle", 1.0f);
  run(0.6f);
  EXPECT_TRUE(anim.isPlaying("Trot"));  // still fading out
  EXPECT_EQ(counter.steps, before);
}

TEST_F(AnimationFixture, EventWithoutReceiverIsLoggedOnce) {
  auto clip = AnimationClip::make("Idle", {.length = 0.2f});
  clip->event(0.1f, "OnStep").event(0.15f, "NothingRegisteredUnderThis");
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {clip}, .playAutomatically = "Idle"});
  (void)anim;
  run(1.0f);
  int lines = 0;
  for (const auto& l : e.log().lines()) lines += l.find("animation: event") != std::string::npos;
  EXPECT_EQ(lines, 2);  // one for each event, not one per pass
}

TEST_F(AnimationFixture, TracksFollowTheHierarchy) {
  auto walk = AnimationClip::make("Walk", {.length = 0.5f});
  for (const char* leg : {"Body/LegFL", "Body/LegFR", "Body/LegBL", "Body/LegBR"})
    walk->eulers(leg, {{0, {0, 30, 0}}, {0.5f, {0, 30, 0}}});
  walk->eulers("Tail", {{0, {0, 60, 0}}, {0.5f, {0, 60, 0}}});  // a bare name is found anywhere below
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {walk}, .playAutomatically = "Walk"});
  (void)anim;
  e.tick(0.05f);

  // A part that goes (a ragdoll piece destroyed) is skipped; the others keep moving.
  GameObject* fl = body->findChild("LegFL");
  e.destroy(*fl);
  e.tick(0.05f);
  e.tick(0.05f);
  EXPECT_EQ(body->findChild("LegFL"), nullptr);
  EXPECT_NEAR(yawOf(*body->findChild("LegBR")), 30, 0.01f);

  // A part added later under a tracked name is picked up.
  GameObject& tail = e.createObject("Tail", body);
  e.tick(0.05f);
  EXPECT_NEAR(yawOf(tail), 60, 0.01f);
}

TEST_F(AnimationFixture, SwitchedOffPlayerWritesNothing) {
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {turn("B", 90)}, .playAutomatically = "B"});
  e.tick(0.05f);
  anim.setEnabled(false);
  head->transform().setLocalRotation(Quat(1, 0, 0, 0));  // physics has the part now
  const float time = anim.state("B")->time;
  run(0.3f);
  EXPECT_NEAR(yawOf(*head), 0, 1e-4f);
  EXPECT_FLOAT_EQ(anim.state("B")->time, time);
  anim.setEnabled(true);
  e.tick(0.05f);
  EXPECT_NEAR(yawOf(*head), 90, 0.01f);
}

TEST(AnimationClipBuild, SwingWritesKeysAcrossTheClip) {
  auto walk = AnimationClip::make("Walk", {.length = 1});
  walk->swing("Body/LegFL", {.amplitude = {30, 0, 0}, .keysPerPeriod = 4})
      .swing("Body/LegFR", {.amplitude = {30, 0, 0}, .phase = 0.5f, .keysPerPeriod = 4});
  const Track* fl = walk->findTrack("Body/LegFL");
  const Track* fr = walk->findTrack("Body/LegFR");
  ASSERT_TRUE(fl && fr);
  ASSERT_EQ(fl->rotation.size(), 5u);  // 0, 0.25, 0.5, 0.75, 1
  Vec3 p;
  Quat q, qr;
  Vec3 s;
  AnimationClip::sample(*fl, 0.25f, p, q, s);
  AnimationClip::sample(*fr, 0.25f, p, qr, s);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 30, 0.01f);
  EXPECT_NEAR(glm::degrees(glm::angle(q * glm::inverse(qr))), 60, 0.01f);  // opposite legs
}

namespace {

// One eye 30 m south of the goat: looking at it, or away from it (the goat behind the eye).
AnimationView viewFrom(Vec3 eye, Vec3 target) {
  return {eye, glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 1000.0f) * glm::lookAt(eye, target, kUp)};
}

}  // namespace

// Players no camera sees keep their clips' times, fades and events but leave the pose alone;
// seen again, the pose is right at once. A clip ending unseen still leaves its last pose.
TEST_F(AnimationFixture, UnseenPlayersKeepTimeAndEventsButWriteNoPoseUntilSeen) {
  auto sweep = AnimationClip::make("Sweep", {.length = 1});
  sweep->eulers("Body/Head", {{0, {0, 0, 0}}, {1, {0, 90, 0}}}).event(0.5f, "OnStep");
  auto swing = AnimationClip::make("Swing", {.length = 0.5f, .wrap = WrapMode::Once});
  swing->eulers("Body/LegFL", {{0, {0, 0, 0}}, {0.5f, {0, 60, 0}}});
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {sweep, swing}});
  auto& steps = goat->addComponent<StepCounter>();
  const Vec3 eye{0, 2, -30};
  bool looking = false;
  auto* system = e.system<AnimationSystem>();
  system->setViews(
      [&](std::vector<AnimationView>& out) { out.push_back(viewFrom(eye, looking ? Vec3(0) : Vec3(0, 2, -60))); });
  ASSERT_TRUE(anim.play("Sweep"));
  e.tick(0.05f);
  EXPECT_EQ(system->unseenCount(), 1u);
  EXPECT_NEAR(yawOf(*head), 0, 1e-3f);  // never posed

  run(0.6f);  // past the event, unseen
  EXPECT_EQ(steps.steps, 1);
  EXPECT_NEAR(yawOf(*head), 0, 1e-3f);
  anim.state("Swing")->enabled = true;  // a one-shot clip ends while unseen
  anim.state("Swing")->weight = 1;
  run(0.6f);
  EXPECT_FALSE(anim.isPlaying("Swing"));
  EXPECT_NEAR(yawOf(*body->findChild("LegFL")), 60, 0.5f);

  looking = true;
  e.tick(0.05f);
  EXPECT_EQ(system->unseenCount(), 0u);
  EXPECT_NEAR(yawOf(*head), anim.state("Sweep")->time * 90, 0.5f);
}

TEST_F(AnimationFixture, PlayersNearAnEyeArePosedEvenBehindIt) {
  auto& anim = goat->addComponent<Animation>(AnimationDef{.clips = {turn("A", 90)}});
  e.system<AnimationSystem>()->setViews([](std::vector<AnimationView>& out) {
    out.push_back(viewFrom({0, 2, -5}, {0, 2, -60}));  // 5 m off, looking away
  });
  ASSERT_TRUE(anim.play("A"));
  e.tick(0.05f);
  EXPECT_EQ(e.system<AnimationSystem>()->unseenCount(), 0u);
  EXPECT_NEAR(yawOf(*head), 90, 0.01f);
}
