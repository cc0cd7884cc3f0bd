// Pedestrians: a jointed low-poly person with a state-machine animator, a ragdoll and the blood
// effect of a knock-down.
#include <cmath>
#include <memory>
#include <string>

#include "characters/CharacterAnimator.h"
#include "characters/Ragdoll.h"
#include "characters/RagdollController.h"
#include "content/characters/CharacterArt.h"
#include "content/characters/Characters.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleBurst.h"
#include "world/HumoidCollision.h"

namespace content {

using namespace characters;
namespace m = eng::meshes;

namespace {

// Rest placement (local to the parent). The root stands on the ground.
const Vec3 kHips{0, 0.88f, 0};
// The offsets add up along the chain: 0.88 for the hips, 0.06 for the spine and 0.48 for the head
// put the base of the neck 1.42 above the ground.
const Vec3 kSpine{0, 0.06f, 0};                                    // in Hips
const Vec3 kHead{0, 0.48f, 0};                                     // in Spine: the base of the neck
// Index 0 is the left side at negative x and index 1 the right, the same order as in kLeg,
// kArmRest and the loops over side.
const Vec3 kArm[2] = {{-0.235f, 0.42f, 0}, {0.235f, 0.42f, 0}};    // in Spine: shoulders
const Vec3 kLeg[2] = {{-0.095f, -0.02f, 0}, {0.095f, -0.02f, 0}};  // in Hips

// The colours and haircut that tell one person from another; body shape and size are the same for
// all.
struct Style {
  Color skin, hair, shirt, trousers, shoes;
  int hairCut;  ///< 0 short, 1 long, 2 bald with a cap
};

// A row is chosen by its position, so reordering the rows changes how existing style numbers look.
const Style kStyles[kPedestrianStyles] = {
    {rgb(240, 200, 170), rgb(70, 46, 30), rgb(214, 70, 60), rgb(60, 84, 140), rgb(50, 40, 36), 0},
    {rgb(198, 142, 100), rgb(30, 24, 22), rgb(246, 196, 60), rgb(90, 90, 96), rgb(120, 60, 40), 1},
    {rgb(120, 80, 56), rgb(24, 20, 20), rgb(70, 150, 110), rgb(196, 170, 120), rgb(40, 36, 34), 2},
    {rgb(250, 214, 186), rgb(226, 190, 110), rgb(120, 96, 180), rgb(56, 56, 64), rgb(210, 210, 214), 1},
    {rgb(170, 116, 80), rgb(160, 160, 164), rgb(80, 130, 200), rgb(120, 84, 56), rgb(36, 32, 30), 0},
    {rgb(230, 180, 140), rgb(120, 60, 30), rgb(236, 236, 230), rgb(40, 60, 100), rgb(180, 50, 50), 2},
};

// The arms need a mesh each because they are offset outward in opposite directions, while the leg
// is symmetric and serves both sides.
struct PersonMeshes {
  eng::MeshPtr hips, torso, head, armL, armR, leg;
};

eng::MeshPtr facetedParts(const std::vector<m::Part>& parts, const char* name) {
  eng::MeshPtr mesh = m::merge(parts, name);
  flatten(*mesh);
  return mesh;
}

// Models each part around its own joint: the origin is the shoulder for an arm, the hip for a leg
// and the base of the neck for the head. A plain rotation of the part then bends the body in the
// right place.
PersonMeshes makePerson(const Style& s) {
  PersonMeshes p;
  // The belt is 0.34 wide against 0.33 for the hips, so it stands out 5 mm on each side instead of
  // flickering in the same plane.
  const Color belt = shade(s.trousers, 0.6f);
  p.hips = facetedParts({{m::roundedBox({.size = {0.33f, 0.18f, 0.2f}, .radius = 0.05f, .segments = 1}),
                          m::trs({0, -0.03f, 0}), s.trousers},
                         {m::box({.size = {0.34f, 0.04f, 0.21f}}), m::trs({0, 0.05f, 0}), belt}},
                        "personHips");
  const Color collar = shade(s.shirt, 0.8f);
  p.torso = facetedParts(
      {{m::roundedBox({.size = {0.36f, 0.46f, 0.21f}, .radius = 0.07f, .segments = 2}), m::trs({0, 0.24f, 0}), s.shirt},
       {m::cylinder({.radius = 0.06f, .height = 0.04f, .segments = 8}), m::trs({0, 0.47f, 0}), collar},
       {m::box({.size = {0.035f, 0.2f, 0.02f}}), m::trs({0, 0.3f, 0.106f}), collar}},
      "personTorso");
  const Color eye = rgb(30, 26, 26), mouth = shade(s.skin, 0.7f), cheek = mix(s.skin, rgb(230, 120, 110), 0.25f);
  std::vector<m::Part> head = {
      {m::cylinder({.radius = 0.05f, .height = 0.09f, .segments = 7}), m::trs({0, 0.04f, 0}), s.skin},
      {m::roundedBox({.size = {0.2f, 0.23f, 0.21f}, .radius = 0.07f, .segments = 2}), m::trs({0, 0.17f, 0.005f}),
       s.skin},
      {m::box({.size = {0.03f, 0.05f, 0.04f}}), m::trs({0, 0.155f, 0.115f}), shade(s.skin, 0.92f)},
      {m::box({.size = {0.06f, 0.012f, 0.01f}}), m::trs({0, 0.105f, 0.112f}), mouth},
  };
  // One number places three features on each side: the eye at 0.045, the cheek at 1.5 times that,
  // 0.0675, and the ear at 2.4 times, 0.108. The head is 0.1 wide to each side, so the ear is
  // partly sunk into it.
  for (float x : {-0.045f, 0.045f}) {
    head.push_back({m::box({.size = {0.028f, 0.03f, 0.01f}}), m::trs({x, 0.19f, 0.111f}), eye});
    head.push_back({m::box({.size = {0.03f, 0.02f, 0.006f}}), m::trs({x * 1.5f, 0.135f, 0.108f}), cheek});
    head.push_back({m::box({.size = {0.025f, 0.05f, 0.04f}}), m::trs({x * 2.4f, 0.17f, 0}), s.skin});  // ears
  }
  // Any value other than 0 or 1 ends up with the cap, which takes the colour of the shoes and
  // leaves the hair colour unused.
  switch (s.hairCut) {
    case 0:  // short
      head.push_back({m::roundedBox({.size = {0.215f, 0.08f, 0.225f}, .radius = 0.035f, .segments = 1}),
                      m::trs({0, 0.275f, -0.005f}), s.hair});
      head.push_back({m::box({.size = {0.215f, 0.12f, 0.06f}}), m::trs({0, 0.21f, -0.085f}), s.hair});
      break;
    case 1:  // long, over the shoulders
      head.push_back({m::roundedBox({.size = {0.225f, 0.09f, 0.235f}, .radius = 0.04f, .segments = 1}),
                      m::trs({0, 0.275f, -0.005f}), s.hair});
      head.push_back({m::roundedBox({.size = {0.23f, 0.26f, 0.09f}, .radius = 0.04f, .segments = 1}),
                      m::trs({0, 0.14f, -0.08f}), s.hair});
      for (float x : {-0.105f, 0.105f})
        head.push_back({m::box({.size = {0.03f, 0.16f, 0.12f}}), m::trs({x, 0.17f, -0.02f}), s.hair});
      break;
    default:  // a cap
      head.push_back(
          {m::cylinder({.radius = 0.112f, .height = 0.08f, .segments = 10}), m::trs({0, 0.28f, 0}), s.shoes});
      head.push_back({m::box({.size = {0.17f, 0.018f, 0.1f}}), m::trs({0, 0.25f, 0.13f}), shade(s.shoes, 0.8f)});
      break;
  }
  p.head = facetedParts(head, "personHead");
  for (int side = 0; side < 2; ++side) {
    // Moves the arm 1 cm away from the body. With the shoulder at 0.235 and a sleeve 0.05 wide to
    // each side, the inner edge lies at 0.195, clear of the torso's side at 0.18.
    const float sx = side ? 0.01f : -0.01f;
    std::vector<m::Part> arm = {
        {m::roundedBox({.size = {0.1f, 0.3f, 0.11f}, .radius = 0.04f, .segments = 1}), m::trs({sx, -0.12f, 0}),
         s.shirt},
        {m::cylinder({.radius = 0.038f, .topRadius = 0.042f, .height = 0.27f, .segments = 7}), m::trs({sx, -0.4f, 0}),
         s.skin},
        {m::sphere({.radius = 0.048f, .segments = 7, .rings = 5}), m::trs({sx, -0.56f, 0.005f}, {}, {0.9f, 1.1f, 0.8f}),
         s.skin},
    };
    (side ? p.armR : p.armL) = facetedParts(arm, side ? "personArmR" : "personArmL");
  }
  // The sole is at -0.82 - 0.04 = -0.86. Added to the hip joint at 0.88 - 0.02 = 0.86 it comes out
  // at 0, so the shoes touch the ground. A change to the leg's length also needs a new kHips.
  p.leg = facetedParts({{m::roundedBox({.size = {0.13f, 0.5f, 0.14f}, .radius = 0.04f, .segments = 1}),
                         m::trs({0, -0.24f, 0}), s.trousers},
                        {m::cylinder({.radius = 0.055f, .topRadius = 0.06f, .height = 0.3f, .segments = 7}),
                         m::trs({0, -0.63f, 0}), s.trousers},
                        {m::roundedBox({.size = {0.11f, 0.08f, 0.22f}, .radius = 0.03f, .segments = 1}),
                         m::trs({0, -0.82f, 0.04f}), s.shoes}},
                       "personLeg");
  return p;
}

// Builds a style's meshes on the first request and hands out the same set afterwards, so a crowd
// shares them. The slots are never cleared, which keeps the reference valid.
const PersonMeshes& personMeshes(int style) {
  static std::unique_ptr<PersonMeshes> cache[kPedestrianStyles];
  // Adding the count before the second remainder brings negative numbers into range: -1 becomes
  // the last style, and the count itself becomes style 0.
  const int i = ((style % kPedestrianStyles) + kPedestrianStyles) % kPedestrianStyles;
  if (!cache[i]) cache[i] = std::make_unique<PersonMeshes>(makePerson(kStyles[i]));
  return *cache[i];
}

// ---------------------------------------------------------------------------------------------
// The person's animation: eleven idles, a walk and a run.

using ClipPtr = std::shared_ptr<eng::AnimationClip>;

// Length is in seconds. No wrap mode is given, unlike the goat head's clips, and the states made
// from these clips leave looping at its default.
ClipPtr clip(const char* name, float length) { return eng::AnimationClip::make(name, {.length = length}); }

// Arms hang slightly away from the body at rest.
const Vec3 kArmRest[2] = {{0, 0, 6}, {0, 0, -6}};

// Makes the standing clips in numerical order: the clip at index i is named "Idle" plus i, and
// personController uses that index as the IdleNumber that selects it. Add new ones at the end.
// Swings have periods that fit a whole number of times into their clip, and key tracks begin and
// end in the same pose, so the repeat doesn't show.
std::vector<ClipPtr> idleClips() {
  std::vector<ClipPtr> out;
  // Rocks the spine 1.5 degrees and lifts the hips 4 mm. It writes to Spine and Hips, so a clip
  // with its own movement for those parts leaves it out.
  auto breathe = [](eng::AnimationClip& c, float period) {
    c.swing("Spine", {.amplitude = {1.5f, 0, 0}, .period = period});
    bob(c, "Hips", kHips, {0, 0.004f, 0}, period);
  };
  // The right arm runs 0.3 of a period off the left, so the two don't sway like a mirror image.
  auto hang = [](eng::AnimationClip& c, float period) {
    c.swing("ArmL", {.amplitude = {2, 0, 1}, .center = kArmRest[0], .period = period});
    c.swing("ArmR", {.amplitude = {2, 0, -1}, .center = kArmRest[1], .period = period, .phase = 0.3f});
  };
  {
    auto c = clip("Idle0", 3.0f);  // just breathing
    breathe(*c, 3.0f);
    hang(*c, 3.0f);
    out.push_back(c);
  }
  {
    auto c = clip("Idle1", 4.0f);  // looks around
    breathe(*c, 4.0f);
    hang(*c, 4.0f);
    c->eulers("Head", {{0, {0, 0, 0}},
                       {0.8f, {0, 40, 0}},
                       {1.6f, {0, 40, 0}},
                       {2.4f, {0, -35, 0}},
                       {3.2f, {0, -35, 0}},
                       {4.0f, {0, 0, 0}}});
    out.push_back(c);
  }
  {
    auto c = clip("Idle2", 3.6f);  // shifts weight from leg to leg
    hang(*c, 3.6f);
    // The hips roll by 4 degrees, and the legs, being their children, roll by -4 so that they stay
    // upright. The spine's -5 leaves the upper body leaning 1 degree the other way. All of them
    // share one period and must keep it, or the legs would tilt.
    c->swing("Hips", {.amplitude = {0, 0, 4}, .period = 3.6f});
    bob(*c, "Hips", kHips, {0.025f, 0, 0}, 3.6f);
    c->swing("Spine", {.amplitude = {0, 0, -5}, .period = 3.6f});
    c->swing("LegL", {.amplitude = {0, 0, -4}, .period = 3.6f});
    c->swing("LegR", {.amplitude = {0, 0, -4}, .period = 3.6f});
    out.push_back(c);
  }
  {
    auto c = clip("Idle3", 3.0f);  // arms folded
    breathe(*c, 3.0f);
    // Two equal keys hold the arm still for the whole clip. The left arm is raised a little more
    // than the right, -62 against -58, so the folded arms don't lie at the same height.
    c->eulers("ArmL", {{0, {-62, 38, 8}}, {3.0f, {-62, 38, 8}}});
    c->eulers("ArmR", {{0, {-58, -38, -8}}, {3.0f, {-58, -38, -8}}});
    c->swing("Head", {.amplitude = {0, 6, 0}, .period = 3.0f});
    out.push_back(c);
  }
  {
    auto c = clip("Idle4", 2.4f);  // waves
    breathe(*c, 2.4f);
    c->eulers("ArmL", {{0, kArmRest[0]}, {2.4f, kArmRest[0]}});
    // The arm rises in 0.3 s and then changes direction every 0.3 s between about 150 and 125
    // degrees. It is back at rest by 1.9 s, which leaves half a second of standing still before
    // the next wave.
    c->eulers("ArmR", {{0, kArmRest[1]},
                       {0.3f, {0, 0, -150}},
                       {0.6f, {0, 0, -125}},
                       {0.9f, {0, 0, -155}},
                       {1.2f, {0, 0, -125}},
                       {1.5f, {0, 0, -150}},
                       {1.9f, kArmRest[1]},
                       {2.4f, kArmRest[1]}});
    c->eulers("Head", {{0, {0, 0, 0}}, {0.3f, {-4, 0, -5}}, {1.5f, {-4, 0, -5}}, {1.9f, {0, 0, 0}}});
    out.push_back(c);
  }
  {
    auto c = clip("Idle5", 3.0f);  // checks the time
    breathe(*c, 3.0f);
    // The arm is up by 0.4 s and the head follows at 0.5 s; the head also leaves first, at 2.1 s,
    // before the arm drops at 2.2 s.
    c->eulers("ArmL",
              {{0, kArmRest[0]}, {0.4f, {-80, 45, 0}}, {2.2f, {-80, 45, 0}}, {2.7f, kArmRest[0]}, {3.0f, kArmRest[0]}});
    c->eulers("ArmR", {{0, kArmRest[1]}, {3.0f, kArmRest[1]}});
    c->eulers("Head", {{0, {0, 0, 0}}, {0.5f, {28, -18, 0}}, {2.1f, {28, -18, 0}}, {2.6f, {0, 0, 0}}});
    out.push_back(c);
  }
  {
    auto c = clip("Idle6", 2.6f);  // scratches the head
    breathe(*c, 2.6f);
    c->eulers("ArmL", {{0, kArmRest[0]}, {2.6f, kArmRest[0]}});
    c->eulers("ArmR", {{0, kArmRest[1]},
                       {0.4f, {-20, -20, -160}},
                       {0.6f, {-26, -20, -150}},
                       {0.8f, {-20, -20, -160}},
                       {1.0f, {-26, -20, -150}},
                       {1.2f, {-20, -20, -160}},
                       {1.6f, kArmRest[1]},
                       {2.6f, kArmRest[1]}});
    c->eulers("Head", {{0, {0, 0, 0}}, {0.4f, {8, 0, 10}}, {1.3f, {8, 0, 10}}, {1.7f, {0, 0, 0}}});
    out.push_back(c);
  }
  {
    auto c = clip("Idle7", 3.2f);  // hands on hips
    breathe(*c, 3.2f);
    c->eulers("ArmL", {{0, {-10, -30, 40}}, {3.2f, {-10, -30, 40}}});
    c->eulers("ArmR", {{0, {-10, 30, -40}}, {3.2f, {-10, 30, -40}}});
    c->swing("Head", {.amplitude = {0, 0, 5}, .period = 3.2f});
    out.push_back(c);
  }
  {
    auto c = clip("Idle8", 3.4f);  // stretches
    // Between 0.6 and 1.8 s the arms creep from 165 to 170 degrees, so the held stretch doesn't
    // look frozen.
    c->eulers("ArmL",
              {{0, kArmRest[0]}, {0.6f, {0, 0, 165}}, {1.8f, {0, 0, 170}}, {2.5f, kArmRest[0]}, {3.4f, kArmRest[0]}});
    c->eulers("ArmR",
              {{0, kArmRest[1]}, {0.6f, {0, 0, -165}}, {1.8f, {0, 0, -170}}, {2.5f, kArmRest[1]}, {3.4f, kArmRest[1]}});
    // The spine has keys of its own here, which is why this clip doesn't call breathe.
    c->eulers("Spine", {{0, {0, 0, 0}}, {0.6f, {-8, 0, 0}}, {1.8f, {-8, 0, 0}}, {2.5f, {0, 0, 0}}, {3.4f, {0, 0, 0}}});
    c->eulers("Head", {{0, {0, 0, 0}}, {0.6f, {-15, 0, 0}}, {1.8f, {-15, 0, 0}}, {2.5f, {0, 0, 0}}});
    out.push_back(c);
  }
  {
    auto c = clip("Idle9", 2.0f);  // taps a foot
    breathe(*c, 2.0f);
    hang(*c, 2.0f);
    c->eulers("LegR", {{0, {0, 0, 0}},
                       {0.2f, {-12, 0, 0}},
                       {0.4f, {0, 0, 0}},
                       {0.6f, {-12, 0, 0}},
                       {0.8f, {0, 0, 0}},
                       {2.0f, {0, 0, 0}}});
    // The nod has the rhythm of the foot, one tap every 0.4 s, and carries on after the foot stops
    // at 0.8 s. Five nods fill the 2 s exactly.
    c->swing("Head", {.amplitude = {4, 0, 0}, .period = 0.4f});
    out.push_back(c);
  }
  {
    auto c = clip("Idle10", 2.8f);  // chats: nods and gestures
    breathe(*c, 2.8f);
    c->eulers("ArmL", {{0, kArmRest[0]}, {2.8f, kArmRest[0]}});
    // This arm starts and ends in the raised pose rather than at rest, so it stays up between
    // repeats; the blend into the state brings it there.
    c->eulers("ArmR", {{0, {-40, 0, -10}},
                       {0.5f, {-55, -20, -20}},
                       {1.0f, {-40, 0, -10}},
                       {1.5f, {-60, -25, -15}},
                       {2.0f, {-40, 0, -10}},
                       {2.8f, {-40, 0, -10}}});
    // Four periods of 0.7 s make the 2.8 s of the clip, so the nodding loops without a jump.
    c->swing("Head", {.amplitude = {7, 4, 0}, .period = 0.7f});
    out.push_back(c);
  }
  return out;
}

// Makes one full stride, two steps, in a single period. The right leg is half a period behind the
// left, and each arm shares the phase of the opposite leg. Arms and head hang from the leaning
// spine, so their centres take back some of the lean: at 14 degrees the arms are set to -21,
// slightly forward of vertical, and the head to -8.4, which leaves it 5.6 degrees down.
ClipPtr gaitClip(const char* name, float period, float legSwing, float armSwing, float lean, float bobHeight) {
  auto c = clip(name, period);
  c->swing("LegL", {.amplitude = {legSwing, 0, 0}, .period = period});
  c->swing("LegR", {.amplitude = {legSwing, 0, 0}, .period = period, .phase = 0.5f});
  c->swing(
      "ArmL",
      {.amplitude = {armSwing, 0, 0}, .center = {-lean * 1.5f, 0, kArmRest[0].z}, .period = period, .phase = 0.5f});
  c->swing("ArmR", {.amplitude = {armSwing, 0, 0}, .center = {-lean * 1.5f, 0, kArmRest[1].z}, .period = period});
  c->swing("Spine", {.amplitude = {0, 5, 0}, .center = {lean, 0, 0}, .period = period});
  // The head turns 4 degrees against the spine's 5, so the gaze stays almost straight ahead while
  // the shoulders twist.
  c->swing("Head", {.amplitude = {0, -4, 0}, .center = {-lean * 0.6f, 0, 0}, .period = period});
  // The body rises once for each step, hence twice in a stride and half the period.
  bob(*c, "Hips", kHips, {0, bobHeight, 0}, period * 0.5f, 0.25f);
  return c;
}

// Builds the graph on the first call and gives the same one to each pedestrian. Every transition
// starts from any state, so the parameters alone decide where the person goes, whatever was
// playing before.
eng::AnimatorControllerPtr personController() {
  static const eng::AnimatorControllerPtr ctrl = [] {
    auto c = std::make_shared<eng::AnimatorController>();
    c->addInt("IdleNumber").addBool("Idle").addBool("Walk").addBool("Run");
    const std::vector<ClipPtr> idles = idleClips();
    for (const ClipPtr& clip : idles) c->addState({.name = clip->name(), .clip = clip});
    c->addState({.name = "Walk", .clip = gaitClip("Walk", 0.9f, 28, 22, 3, 0.025f)});
    c->addState({.name = "Run", .clip = gaitClip("Run", 0.56f, 48, 45, 14, 0.05f)});
    c->addTransition({.from = eng::kAnyState, .to = "Walk", .when = {eng::Condition::isTrue("Walk")}});
    // Requiring Walk to be false settles the case where both flags are set: walking wins. Without
    // it two transitions would match at once.
    c->addTransition({.from = eng::kAnyState,
                      .to = "Run",
                      .when = {eng::Condition::isTrue("Run"), eng::Condition::isFalse("Walk")}});
    // An idle needs both gait flags to be false and its own number, so at most one transition can
    // match. A number without a clip, such as 11, matches none, and the person goes on with the
    // current state.
    for (int i = 0; i < static_cast<int>(idles.size()); ++i)
      c->addTransition({.from = eng::kAnyState,
                        .to = idles[i]->name(),
                        .when = {eng::Condition::isFalse("Walk"), eng::Condition::isFalse("Run"),
                                 eng::Condition::equals("IdleNumber", i)},
                        .duration = 0.4f});
    return eng::AnimatorControllerPtr(c);
  }();
  return ctrl;
}

}  // namespace

// Registers the blood effect once per engine; the lookup on the first line makes repeated calls
// harmless, and buildPedestrian relies on that by calling it for every person.
void registerCharacterTemplates(eng::Engine& e) {
  if (e.findTemplate(kBloodTemplate)) return;
  // The builder captures nothing and uses the engine passed to it, so it doesn't depend on the
  // reference e still being alive when it runs.
  e.registerTemplate({kBloodTemplate, [](eng::Engine& en) -> eng::GameObject& {
                        eng::GameObject& o = en.createObject(kBloodTemplate);
                        // A single burst of 70 drops, fired as soon as the object is enabled,
                        // which then removes itself when the drops are gone. At a speed of 3.2 a
                        // drop going straight up would climb about 3.2 * 3.2 / (2 * 9.81) = 0.52
                        // m, a little less with the drag.
                        o.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{
                            .count = 70,
                            .direction = {0, 1, 0},
                            .spreadDegrees = 75,
                            .speed = 3.2f,
                            .speedRandom = 0.6f,
                            .gravity = {0, -9.81f, 0},
                            .drag = 0.8f,
                            .lifetime = 1.1f,
                            .lifetimeRandom = 0.35f,
                            .startSize = 0.07f,
                            .endSize = 0.035f,
                            .startColor = {0.72f, 0.04f, 0.05f, 1},
                            .endColor = {0.45f, 0.02f, 0.03f, 0.0f},
                            .emitRadius = 0.12f,
                            .emitOnEnable = true,
                            .destroyWhenDone = true,
                        });
                        return o;
                      }});
}

// Builds the person from the hips outward, because each joint needs the body of its parent, then
// adds the components that animate and knock down the finished figure. The blood template is
// registered first, since it is looked up near the end.
eng::GameObject& buildPedestrian(eng::Engine& e, const PedestrianDef& def) {
  registerCharacterTemplates(e);
  eng::Engine::DeferAwake defer(e);
  const PersonMeshes& mesh = personMeshes(def.style);

  eng::GameObject& root = e.createObject("Pedestrian");
  root.setTag("Character");
  root.transform().setPosition(def.position);
  root.transform().setEulerAngles({0, def.yaw, 0});
  // The capsule is 1.72 high and centred at 0.86, so it stands on the ground with its lower end at
  // the root.
  auto& capsule = root.addComponent<eng::CapsuleCollider>(
      eng::CapsuleColliderDef{.radius = 0.28f, .height = 1.72f, .center = {0, 0.86f, 0}});

  // The ragdoll: every part a body joined to its parent, kinematic while the animator moves it.
  eng::GameObject& hips = part(e, "Hips", root, kHips, mesh.hips);
  hips.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {0.33f, 0.2f, 0.2f}, .center = {0, -0.03f, 0}});
  // The hips are the top of the ragdoll and have no joint of their own; spine and legs are tied to
  // this body.
  eng::RigidBody& hipsBody = bone(hips, 10);

  eng::GameObject& spine = part(e, "Spine", hips, kSpine, mesh.torso);
  spine.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {0.34f, 0.44f, 0.2f}, .center = {0, 0.24f, 0}});
  eng::RigidBody& spineBody = bone(spine, 14);
  // A hinge lets the back bend about the sideways axis only, up to 70 degrees one way and 25 the
  // other, so a fallen body folds at the waist without twisting there.
  joint(spine, hipsBody, {.type = eng::JointType::Hinge, .axis = {1, 0, 0}, .lowerLimit = -25, .upperLimit = 70});

  eng::GameObject& head = part(e, "Head", spine, kHead, mesh.head);
  head.addComponent<eng::SphereCollider>(eng::SphereColliderDef{.radius = 0.13f, .center = {0, 0.16f, 0}});
  bone(head, 5);
  joint(head, spineBody, {.axis = {0, 1, 0}, .swingLimit1 = 40, .swingLimit2 = 40, .twistLimit = 45});

  // The arms hang from the spine and the legs from the hips, so they are joined to different
  // bodies. Arms start at kArmRest, the same pose that most idles return to, and may swing 80
  // degrees, much further than the legs.
  for (int side = 0; side < 2; ++side) {
    eng::GameObject& arm =
        part(e, side ? "ArmR" : "ArmL", spine, kArm[side], side ? mesh.armR : mesh.armL, nullptr, kArmRest[side]);
    arm.addComponent<eng::CapsuleCollider>(
        eng::CapsuleColliderDef{.radius = 0.05f, .height = 0.6f, .center = {0, -0.3f, 0}});
    bone(arm, 3);
    joint(arm, spineBody, {.axis = {0, -1, 0}, .swingLimit1 = 80, .swingLimit2 = 80, .twistLimit = 30});

    eng::GameObject& leg = part(e, side ? "LegR" : "LegL", hips, kLeg[side], mesh.leg);
    // The capsule reaches from the hip at 0 to -0.86, level with the sole of the mesh.
    leg.addComponent<eng::CapsuleCollider>(
        eng::CapsuleColliderDef{.radius = 0.065f, .height = 0.86f, .center = {0, -0.43f, 0}});
    bone(leg, 7);
    joint(leg, hipsBody, {.axis = {0, -1, 0}, .swingLimit1 = 60, .swingLimit2 = 35, .twistLimit = 15});
  }

  // The limbs lie inside the standing capsule: they must never push on it.
  if (auto* world = e.system<eng::PhysicsWorld>()) {
    std::vector<eng::Collider*> limbs;
    // Collecting from the hips leaves out the root's capsule, and passing true takes in inactive
    // parts as well. It has to come after the last limb: a collider added later would still push
    // against the capsule.
    hips.getComponentsInChildren(limbs, true);
    for (eng::Collider* c : limbs) world->ignoreCollision(capsule, *c);
  }
  // The loop above deals only with the capsule. The limbs also overlap one another at the joints
  // and would force the ragdoll apart when it is released.
  ragdoll::ignoreSelfCollision(hips);

  auto& animator = root.addComponent<eng::Animator>(personController());
  auto& ca = root.addComponent<CharacterAnimator>();
  // These fields are filled in after the component was added; the defer guard at the top keeps it
  // from waking before they are set.
  ca.walk = def.walk;
  ca.idle = def.idle;
  ca.run = def.run;
  ca._self = &animator;
  root.addComponent<RagdollController>();
  auto& hit = root.addComponent<HumoidCollision>();
  hit.BloodParticle = e.findTemplate(kBloodTemplate);
  // Without a path name no mover is added: the person stays at the given position and the speed is
  // not used.
  if (!def.path.empty()) root.addComponent<eng::PathMover>(eng::PathMoverDef{.pathName = def.path, .speed = def.speed});
  return root;
}

}  // namespace content
