// What the per-frame shortcuts of posing must keep exactly: a channel's remembered key segment gives
// the segment a search gives; a player poses what sampling and normalising give, bit for bit, in
// every wrap mode and through jumps; the quaternion lanes give glm's results; a state switched on
// from outside is advanced; an animator's remembered "no transition" gives way to any change; a
// camera's remembered view follows the camera.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/Platform.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Install.h"
#include "platform/anim/KeySampling.h"
#include "platform/core/Engine.h"
#include "platform/core/QuatLanes.h"
#include "platform/render/Camera.h"
#include "support/TestConfig.h"

using namespace eng;

namespace {

bool sameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

}  // namespace

// Random walks of the time (forwards in small steps, backwards, jumps, before the first key, past
// the last, not a number) over keys with repeated times: the remembered segment is always the
// search's.
TEST(KeySegment, TheHintGivesTheSearchsSegment) {
  std::vector<Keyframe<Quat>> keys;
  for (float t : {0.1f, 0.3f, 0.3f, 0.45f, 0.9f, 0.9f, 0.9f, 1.2f}) keys.push_back({t, Quat(1, 0, 0, 0)});
  const int n = static_cast<int>(keys.size());
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> step(-0.02f, 0.08f), anywhere(-0.5f, 1.8f);
  int hint = 0;
  float t = 0;
  for (int i = 0; i < 4000; ++i) {
    const int kind = i % 97;
    if (kind == 0)
      t = std::numeric_limits<float>::quiet_NaN();
    else if (kind == 1 || std::isnan(t))
      t = anywhere(rng);
    else if (kind == 2)
      t = keys[static_cast<size_t>(i) % keys.size()].time;  // exactly on a key
    else
      t += step(rng);
    ASSERT_EQ(detail::segment(keys, n, t, hint), detail::segment(keys, t)) << "t " << t << " at " << i;
    ASSERT_EQ(hint, detail::segment(keys, t));
  }
  // A hint left over from longer keys.
  hint = 50;
  EXPECT_EQ(detail::segment(keys, n, 0.5f, hint), detail::segment(keys, 0.5f));
}

// The lanes against glm, on random and awkward quaternions (zeros of both signs, tiny, not a number).
TEST(QuatLanes, GiveGlmsExactResults) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-2, 2);
  std::vector<Quat> qs = {Quat(1, 0, 0, 0), Quat(0, 0, 0, 0), Quat(-0.0f, 0, -0.0f, 0), Quat(1e-20f, 0, 0, 1e-20f),
                          Quat(std::numeric_limits<float>::quiet_NaN(), 0, 0, 1)};
  for (int i = 0; i < 400; ++i) qs.emplace_back(u(rng), u(rng), u(rng), u(rng));
  for (size_t i = 0; i < qs.size(); ++i) {
    const Quat& a = qs[i];
    const Quat& b = qs[(i * 7 + 3) % qs.size()];
    const float w = u(rng);
    const float da = glm::dot(a, b), db = quat::dot(a, b);
    EXPECT_TRUE(std::bit_cast<uint32_t>(da) == std::bit_cast<uint32_t>(db) || (std::isnan(da) && std::isnan(db))) << i;
    const Quat na = glm::normalize(a), nb = quat::normalize(a);
    EXPECT_TRUE(sameBits(na, nb) || std::isnan(na.w)) << i;
    EXPECT_TRUE(sameBits(a * (1 - w) + b * w, quat::mix(a, 1 - w, b, w)) || std::isnan(a.w) || std::isnan(b.w)) << i;
    EXPECT_EQ(a != b, quat::differs(a, b)) << i;
    EXPECT_EQ(a != a, quat::differs(a, a)) << i;  // false, but true for not a number
  }
  EXPECT_FALSE(quat::differs(Quat(1, 0, -0.0f, 0), Quat(1, 0, 0, 0)));  // -0 == 0, as glm compares
}

namespace {

struct PoseCase {
  const char* name;
  WrapMode wrap;
  float speed;
  Interp interp;
};

class PosedBitForBit : public ::testing::TestWithParam<PoseCase> {};

}  // namespace

// Each frame, the bone's local pose is what the clip's own sampler gives at the state's time, taken
// into the rest pose's hemisphere and normalised as the player does, with a value written only when
// it changed. The time is moved by game code now and then, and the speed turns round.
TEST_P(PosedBitForBit, AtEveryFrame) {
  const PoseCase& c = GetParam();
  Engine e(quiet());
  installAnimation(e);
  GameObject& rig = e.createObject("Rig");
  GameObject& bone = e.createObject("Bone", &rig);
  e.createObject("Tip", &bone);
  bone.transform().setLocalRotation(quatFromEuler({0, 200, 10}));  // a rest pose far from the keys
  const float len = 1.3f;
  auto clip = AnimationClip::make("Move", {.length = len, .wrap = c.wrap});
  clip->eulers(
      "Bone",
      {{0.1f, {0, 0, 0}}, {0.35f, {20, 10, 0}}, {0.4f, {-30, 170, 5}}, {0.9f, {10, 20, 30}}, {1.25f, {0, -40, 0}}});
  clip->positions("Bone", {{0, {0, 0, 0}}, {0.6f, {0, 1, 0}}, {1.3f, {1, 0, 0}}});
  clip->scales("Bone", {{0.2f, {1, 1, 1}}, {0.7f, {2, 1, 1}}, {1.1f, {1, 3, 1}}}, c.interp);
  clip->track("Bone").rotationInterp = c.interp;
  auto& anim = rig.addComponent<Animation>(AnimationDef{.clips = {clip}});
  ASSERT_TRUE(anim.play("Move"));
  AnimationState& s = *anim.state("Move");
  s.speed = c.speed;
  const Track& track = *clip->findTrack("Bone");
  const Quat rest = bone.transform().localRotation();
  Quat rotation = rest;
  Vec3 position = bone.transform().localPosition(), scale = bone.transform().localScale();
  for (int frame = 0; frame < 240; ++frame) {
    if (frame % 61 == 60) s.time = std::fmod(0.37f * static_cast<float>(frame), len);  // game code jumps
    if (frame == 150) s.speed = -s.speed;
    e.tick(0.011f + 0.006f * static_cast<float>(frame % 5));
    const float local = c.wrap == WrapMode::PingPong && s.time > len ? 2 * len - s.time : s.time;
    Vec3 p, sc;
    Quat q;
    AnimationClip::sample(track, local, p, q, sc);
    q = glm::normalize(glm::dot(q, rest) < 0 ? -q : q);
    if (q != rotation) rotation = glm::normalize(q);
    if (p != position) position = p;
    if (sc != scale) scale = sc;
    ASSERT_TRUE(sameBits(bone.transform().localRotation(), rotation)) << "frame " << frame << " at " << local;
    ASSERT_TRUE(sameBits(bone.transform().localPosition(), position)) << "frame " << frame;
    ASSERT_TRUE(sameBits(bone.transform().localScale(), scale)) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Wraps, PosedBitForBit,
                         ::testing::Values(PoseCase{"LoopForwards", WrapMode::Loop, 1, Interp::Linear},
                                           PoseCase{"LoopBackwards", WrapMode::Loop, -1.7f, Interp::Linear},
                                           PoseCase{"PingPong", WrapMode::PingPong, 2.5f, Interp::Linear},
                                           PoseCase{"Clamped", WrapMode::ClampForever, 0.8f, Interp::Linear},
                                           PoseCase{"Steps", WrapMode::Loop, 1.2f, Interp::Step}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player that has settled on one clip looks only where it enabled clips itself; a clip game code
// switches on elsewhere is still advanced and posed from the next frame. A copied state belongs to
// no player and switches nothing.
TEST(StateSwitch, AStateSwitchedOnFromOutsideIsAdvanced) {
  Engine e(quiet());
  installAnimation(e);
  GameObject& rig = e.createObject("Rig");
  GameObject& bone = e.createObject("Bone", &rig);
  auto clip = [](const char* name, float yaw) {
    auto c = AnimationClip::make(name, {.length = 1});
    c->eulers("Bone", {{0, {0, 0, 0}}, {1, {0, yaw, 0}}});
    return c;
  };
  auto& anim = rig.addComponent<Animation>(AnimationDef{.clips = {clip("A", 10), clip("B", 20), clip("C", 40)}});
  ASSERT_TRUE(anim.play("C"));
  for (int i = 0; i < 5; ++i) e.tick(0.05f);
  AnimationState copy = *anim.state("A");
  copy.enabled = true;  // no player's
  e.tick(0.05f);
  EXPECT_FLOAT_EQ(anim.state("A")->time, 0);
  EXPECT_FALSE(anim.state("A")->enabled);

  anim.stop("C");
  AnimationState& a = *anim.state("A");
  a.enabled = true;
  a.weight = 1;
  e.tick(0.1f);
  EXPECT_NEAR(a.time, 0.1f, 1e-6f);
  const Vec3 f = bone.transform().localRotation() * kForward;
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 1, 1e-3f);  // a tenth of A's 10 degrees
  EXPECT_TRUE(anim.isPlaying("A"));
}

namespace {

AnimationClipPtr holdClip(const char* name, float length = 1) {
  auto c = AnimationClip::make(name, {.length = length});
  c->eulers("Jaw", {{0, {0, 0, 0}}, {length, {0, 0, 0}}});
  return c;
}

}  // namespace

// The animator remembers that no transition could start while its state and parameters stay as
// they were; a transition the shared controller gains later, a changed parameter, an exit time
// reached and a redefined state's speed all still count at once.
TEST(AnimatorShortcuts, ARememberedNoTransitionGivesWayToAnyChange) {
  Engine e(quiet());
  installAnimation(e);
  GameObject& head = e.createObject("Head");
  e.createObject("Jaw", &head);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->addBool("Go")
      .addInt("N")
      .addState({.name = "Idle", .clip = holdClip("Idle")})
      .addState({.name = "Run",
                 .clip =
                     [] {
                       auto c = AnimationClip::make("Run", {.length = 1});
                       c->eulers("Jaw", {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
                       return AnimationClipPtr(c);
                     }()})
      .addState({.name = "Rest", .clip = holdClip("Rest", 0.2f)})
      .addTransition({.from = kAnyState, .to = "Run", .when = {Condition::isTrue("Go")}, .duration = 0});
  auto& animator = head.addComponent<Animator>(ctl);
  for (int i = 0; i < 3; ++i) e.tick(0.05f);
  EXPECT_EQ(animator.currentState(), "Idle");

  ctl->addTransition({.from = "Idle", .to = "Rest", .when = {Condition::equals("N", 0)}, .duration = 0});
  e.tick(0.05f);
  EXPECT_EQ(animator.currentState(), "Rest") << "a transition added to the shared controller";

  ctl->addTransition({.from = "Rest", .to = "Idle", .duration = 0, .exitTime = 1});
  ctl->addTransition({.from = "Idle", .to = "Rest", .when = {Condition::equals("N", 5)}, .duration = 0});
  animator.setInteger("N", 3);  // "Idle" -> "Rest" on N == 0 no longer holds
  for (int i = 0; i < 5; ++i) e.tick(0.05f);
  EXPECT_EQ(animator.currentState(), "Idle") << "the exit time of the 0.2 s clip";
  e.tick(0.05f);
  animator.setInteger("N", 5);
  e.tick(0.05f);
  EXPECT_EQ(animator.currentState(), "Rest") << "a changed parameter";

  // "Run" sweeps the jaw 90 degrees a second of its clip, so the pose tells the clip's time.
  auto yaw = [&] {
    const Vec3 f = head.findChild("Jaw")->transform().localRotation() * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
  };
  animator.setBool("Go", true);
  e.tick(0.05f);  // entered and played for this frame
  EXPECT_EQ(animator.currentState(), "Run");
  e.tick(0.1f);
  EXPECT_NEAR(yaw(), 90 * 0.15f, 1e-3f);
  auto sweep = AnimationClip::make("Run", {.length = 1});
  sweep->eulers("Jaw", {{0, {0, 0, 0}}, {1, {0, 90, 0}}});
  ctl->addState({.name = "Run", .clip = sweep, .speed = 3});  // the same clip keyed alike, faster
  e.tick(0.1f);
  EXPECT_NEAR(yaw(), 90 * 0.45f, 1e-3f) << "a redefined state's speed";
  animator.setSpeed(0.5f);
  e.tick(0.1f);
  EXPECT_NEAR(yaw(), 90 * 0.6f, 1e-3f) << "then the animator's own";
}

// The scene's cameras are the views (installPlatform): a camera's view is worked out again only
// when it moved or its lens changed, so either change is seen in the next frame's posing.
TEST(CameraViews, AMovedCameraOrAChangedLensIsSeenAtOnce) {
  Engine e(quiet());
  installPlatform(e);
  GameObject& eye = e.createObject("Eye");
  Camera& camera = eye.addComponent<Camera>();
  camera.farClip = 20;
  GameObject& rig = e.createObject("Rig");
  rig.transform().setPosition({0, 0, 30});  // ahead of the eye, past its far plane
  GameObject& bone = e.createObject("Bone", &rig);
  auto sweep = AnimationClip::make("Sweep", {.length = 10});
  sweep->eulers("Bone", {{0, {0, 0, 0}}, {10, {0, 90, 0}}});
  auto& anim = rig.addComponent<Animation>(AnimationDef{.clips = {sweep}});
  ASSERT_TRUE(anim.play("Sweep"));
  auto* system = e.system<AnimationSystem>();
  auto posed = [&] { return bone.transform().localRotation() != Quat(1, 0, 0, 0); };
  for (int i = 0; i < 3; ++i) e.tick(0.1f);
  EXPECT_EQ(system->unseenCount(), 1u);
  EXPECT_FALSE(posed());

  camera.farClip = 100;
  e.tick(0.1f);
  EXPECT_EQ(system->unseenCount(), 0u) << "a longer lens";
  EXPECT_TRUE(posed());

  eye.transform().setRotation(quatFromEuler({0, 180, 0}));  // turned away: behind, 30 m off
  e.tick(0.1f);
  EXPECT_EQ(system->unseenCount(), 1u) << "a turned camera";
  eye.transform().setRotation(Quat(1, 0, 0, 0));
  e.tick(0.1f);
  EXPECT_EQ(system->unseenCount(), 0u) << "turned back";
}
