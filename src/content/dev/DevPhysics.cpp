/*
 * Builds a self-running physics scene from code and registers it under one name. build makes the
 * render settings, camera and sun first, then one shared material and one shared knock clip, which
 * it hands to the helpers for ground, boxes, car and figures. The helpers attach engine components
 * plus the four small ones declared here, which find their partners with getComponent on their own
 * object while the scene runs. Two kinds of name tie the parts together: animation paths such as
 * "Body/ArmL" must match the hierarchy figure creates, and clip and path names must match the
 * strings the components are given.
 */
#include "content/dev/DevPhysics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/WaypointPath.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

namespace content {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec3;
namespace m = eng::meshes;

const Color kSky = Color::rgb(168, 206, 236);
const Color kGrass = Color::rgb(122, 178, 80);
const Color kLane = Color::rgb(92, 96, 104);
const Color kHedge = Color::rgb(70, 132, 66);
const Color kWood = Color::rgb(122, 82, 48);

// Scales the colour and leaves alpha alone. Nothing is clamped, so a factor above 1 can push a
// bright channel past 1; the largest used here is 1.02 on the grass, whose highest channel is
// about 0.7.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// ---- Behaviour of the playground (small components; the engine modules do the work).

/// Gives its body one impulse a moment after the start.
class BallLauncher : public eng::Component {
 public:
  Vec3 impulse{0};  ///< newton-seconds
  float delay = 1.2f;

  // The delay is read when start runs, but the impulse and the body are read when the call fires,
  // so the body may be added to the object after this component. The body has stood still during
  // the wait and may be asleep, hence the wake-up before the push. Without a body nothing happens
  // and launched_ stays false.
  void start() override {
    invoke("Launch", delay, [this] {
      if (auto* body = getComponent<eng::RigidBody>()) {
        body->wakeUp();
        body->addForce(impulse, eng::ForceMode::Impulse);
        launched_ = true;
      }
    });
  }

 private:
  bool launched_ = false;

 public:
  // Has to come after the private field: the initializer of a static member inside a class sees
  // just the members declared above it.
  static constexpr std::tuple inspected{eng::field("launched", &BallLauncher::launched_)};
};

/// Knocks on the object's AudioSource when its body hits something hard enough.
class ImpactKnock : public eng::Component {
 public:
  eng::AudioClipPtr clip;
  float minSpeed = 2.5f;   ///< m/s of approach; settling and resting contacts stay silent
  float fullSpeed = 10;    ///< m/s of approach at which it knocks at full volume
  float cooldown = 0.12f;  ///< seconds between two knocks of one body: a tumbling box rattles, not buzzes

  // Turns the strength of a hit into a volume. The source is looked up on the same object, and
  // without a source or a clip the hit is ignored and leaves the cooldown untouched.
  void onCollisionEnter(const eng::Collision& c) override {
    const float speed = glm::length(c.relativeVelocity);
    const double now = engine().time().time;
    // Hits rejected here do not move last_, so the cooldown counts from the last knock that was
    // played. A box that touches something every 0.05 s therefore still knocks again once 0.12 s
    // have passed, instead of being muted for as long as it rattles.
    if (speed < minSpeed || now - last_ < cooldown) return;
    auto* source = getComponent<eng::AudioSource>();
    if (!source || !clip) return;
    // With the default speeds a hit at 2.5 m/s gives 0.25, one at 7 m/s gives 0.7, and 10 m/s or
    // more gives 1. The floor of 0.15 matters once minSpeed is set below 15% of fullSpeed.
    source->playOneShot(clip, std::clamp(speed / fullSpeed, 0.15f, 1.0f));
    last_ = now;
    ++knocks_;
  }

 private:
  // Far enough in the past that the first hit passes the cooldown test even at time 0.
  double last_ = -1e9;
  int knocks_ = 0;

 public:
  static constexpr std::tuple inspected{eng::field("knocks", &ImpactKnock::knocks_)};
};

/// Feeds the keyboard's virtual axes to the vehicle motor on its object, once per physics step.
class KeyboardDriver : public eng::Component {
 public:
  std::string steerAxis = "Horizontal";
  std::string throttleAxis = "Vertical";

  // Runs in the fixed step so the motor has fresh input for the physics. The motor is looked up on
  // each step, so an object without one is simply not driven.
  void fixedUpdate() override {
    auto* motor = getComponent<eng::VehicleMotor>();
    if (!motor) return;
    const eng::Input& in = engine().input();
    motor->setInput(in.axis(steerAxis), in.axis(throttleAxis));
  }
};

/// Cross-fades the object's Animation from one clip to the next every `interval` seconds.
class ClipCycler : public eng::Component {
 public:
  std::vector<std::string> clips;
  float interval = 2;  ///< seconds on each clip
  float fade = 0.4f;   ///< seconds of cross-fade

  // The first switch comes after one full interval, and next_ is advanced before it is used, so
  // clips[0] should be the clip that is already playing. With {"Wave", "Dance"} and an interval of
  // 2, the fade at 2 s goes to "Dance" and the one at 4 s back to "Wave".
  void start() override {
    invokeRepeating("Cycle", interval, interval, [this] {
      auto* anim = getComponent<eng::Animation>();
      // The empty test also guards the remainder below, which would otherwise divide by zero.
      if (!anim || clips.empty()) return;
      next_ = (next_ + 1) % clips.size();
      if (!anim->crossFade(clips[next_], fade)) eng::log("DevPhysics: no clip \"" + clips[next_] + "\" to fade to");
      ++switches_;
    });
  }

 private:
  size_t next_ = 0;
  int switches_ = 0;

 public:
  static constexpr std::tuple inspected{eng::field("switches", &ClipCycler::switches_)};
};

// ---- Sound.

eng::AudioClipPtr knockClip() {
  namespace s = eng::synth;
  // A hollow wooden knock: a band of noise for the hit and a short low tone for the body.
  s::Buffer hit = s::decayed(s::noise({.duration = 0.18f, .amplitude = 0.8f, .seed = 7}), 0.018f);
  // Filtered before the mix, so the band is cut from the noise alone and the low tone keeps its
  // full sound.
  s::bandPass(hit, 1100, 2.5f);
  s::Buffer body =
      s::decayed(s::tone({.frequency = 240, .endFrequency = 170, .duration = 0.18f, .amplitude = 0.6f}), 0.035f);
  s::Buffer knock = s::mix({hit, body});
  // The level is set on the finished mix because the two layers add up: amplitudes of 0.8 and 0.6
  // could together exceed 1 before this step.
  s::normalize(knock, 0.85f);
  return s::toClip(knock, "DevKnock");
}

// ---- Meshes.

eng::MeshPtr treeMesh(bool pine) {
  // The origin is the foot of the trunk: a cylinder 1.2 high centred at 0.6 starts at y = 0. The
  // lower cone spans 1.0 to 3.0 and the upper 2.15 to 3.85, so trunk and cones overlap and show no
  // gaps. The 20 degree turn keeps the facets of the two cones from lining up.
  if (pine)
    return m::merge(
        {
            {m::cylinder({.radius = 0.18f, .topRadius = 0.12f, .height = 1.2f, .segments = 6}), m::trs({0, 0.6f, 0}),
             kWood},
            {m::cone({.radius = 1.3f, .height = 2.0f, .segments = 7}), m::trs({0, 2.0f, 0}), Color::rgb(62, 122, 70)},
            {m::cone({.radius = 1.0f, .height = 1.7f, .segments = 7}), m::trs({0, 3.0f, 0}, {0, 20, 0}),
             Color::rgb(72, 138, 78)},
        },
        "DevPine");
  // The trunk ends at 1.8, well inside the big crown, which begins at 1.2. The smaller crown sits
  // off centre so that the tree looks different as its yaw changes.
  return m::merge(
      {
          {m::cylinder({.radius = 0.2f, .topRadius = 0.14f, .height = 1.8f, .segments = 6}), m::trs({0, 0.9f, 0}),
           kWood},
          {m::sphere({.radius = 1.2f, .segments = 7, .rings = 5, .flat = true}), m::trs({0, 2.4f, 0}),
           Color::rgb(96, 160, 60)},
          {m::sphere({.radius = 0.8f, .segments = 6, .rings = 4, .flat = true}), m::trs({0.5f, 3.2f, 0.2f}),
           Color::rgb(110, 176, 66)},
      },
      "DevTree");
}

// The nose points along +Z, with the lamps at positive z and the rear lights at negative z.
// Details stand slightly proud of the panel under them so that no two faces share a plane: the
// side glass is 1.64 wide on a 1.6 cabin, and the stripe 1.84 on a 1.8 body, which leaves 0.02 on
// either side.
eng::MeshPtr carBody() {
  const Color paint = Color::rgb(236, 186, 52), trim = Color::rgb(58, 62, 72);
  const Color glass = Color::rgb(150, 196, 226), lamp = Color::rgb(255, 244, 196), rear = Color::rgb(210, 52, 44);
  return m::merge(
      {
          {m::roundedBox({.size = {1.8f, 0.6f, 3.9f}, .radius = 0.14f}), m::trs({0, 0.82f, 0}), paint},
          {m::roundedBox({.size = {1.6f, 0.55f, 2.0f}, .radius = 0.12f}), m::trs({0, 1.36f, -0.25f}), paint},
          {m::box({.size = {1.64f, 0.34f, 1.7f}}), m::trs({0, 1.38f, -0.25f}), glass},
          {m::box({.size = {1.5f, 0.36f, 0.06f}}), m::trs({0, 1.35f, 0.76f}, {-20, 0, 0}), glass},
          {m::box({.size = {1.9f, 0.16f, 0.22f}}), m::trs({0, 0.58f, 1.98f}), trim},
          {m::box({.size = {1.9f, 0.16f, 0.22f}}), m::trs({0, 0.58f, -1.98f}), trim},
          {m::box({.size = {0.34f, 0.14f, 0.06f}}), m::trs({-0.6f, 0.9f, 1.96f}), lamp},
          {m::box({.size = {0.34f, 0.14f, 0.06f}}), m::trs({0.6f, 0.9f, 1.96f}), lamp},
          {m::box({.size = {0.34f, 0.12f, 0.06f}}), m::trs({-0.6f, 0.92f, -1.96f}), rear},
          {m::box({.size = {0.34f, 0.12f, 0.06f}}), m::trs({0.6f, 0.92f, -1.96f}), rear},
          {m::box({.size = {1.84f, 0.08f, 3.0f}}), m::trs({0, 1.02f, 0}),
           shade(paint, 0.8f)},  // a stripe along the sides
      },
      "DevCar");
}

// A cylinder stands along Y, so both are turned 90 degrees about Z to lie along the axle, X. The
// hub is 0.3 wide against 0.28 for the tyre and so shows 0.01 on both faces.
eng::MeshPtr wheelMesh(float radius) {
  return m::merge(
      {
          {m::cylinder({.radius = radius, .height = 0.28f, .segments = 14}), m::trs({0, 0, 0}, {0, 0, 90}),
           Color::rgb(36, 36, 40)},
          {m::cylinder({.radius = radius * 0.55f, .height = 0.3f, .segments = 10}), m::trs({0, 0, 0}, {0, 0, 90}),
           Color::rgb(204, 206, 212)},
      },
      "DevWheel");
}

// ---- A figure: a hierarchy of parts the clips animate by path ("Body/ArmL").

struct FigureLook {
  // Skin and hair have defaults, so a caller can name just the clothes, as the walker does.
  Color shirt, trousers, skin = Color::rgb(238, 196, 160), hair = Color::rgb(70, 48, 34);
};

// Returns a root that stands at ground level with everything else below "Body". The split matters:
// placement and path following move the root, while the clips write the local position and
// rotation of Body, so the two do not overwrite each other. Renaming or re-parenting a part here
// breaks the paths in the clips.
GameObject& figure(eng::Engine& e, const std::string& name, const FigureLook& look, const eng::MaterialPtr& mat) {
  GameObject& root = e.createObject(name);
  GameObject& body = e.createObject("Body", &root);
  body.transform().setLocalPosition({0, 0.9f, 0});  // the hips
  body.addComponent<eng::MeshRenderer>(
      m::merge({{m::roundedBox({.size = {0.56f, 0.66f, 0.32f}, .radius = 0.1f}), m::trs({0, 0.36f, 0}), look.shirt},
                {m::roundedBox({.size = {0.5f, 0.16f, 0.3f}, .radius = 0.05f}), m::trs({0, 0.03f, 0}), look.trousers}},
               "DevTorso"),
      mat);
  GameObject& head = e.createObject("Head", &body);
  head.transform().setLocalPosition({0, 0.72f, 0});
  head.addComponent<eng::MeshRenderer>(
      m::merge({{m::sphere({.radius = 0.2f, .segments = 10, .rings = 7}), m::trs({0, 0.18f, 0}), look.skin},
                {m::sphere({.radius = 0.21f, .segments = 10, .rings = 7}),
                 m::trs({0, 0.24f, -0.03f}, {0, 0, 0}, {1, 0.7f, 1}), look.hair},
                {m::sphere({.radius = 0.035f, .segments = 6, .rings = 4}), m::trs({-0.07f, 0.2f, 0.18f}),
                 Color::rgb(30, 30, 36)},
                {m::sphere({.radius = 0.035f, .segments = 6, .rings = 4}), m::trs({0.07f, 0.2f, 0.18f}),
                 Color::rgb(30, 30, 36)}},
               "DevHead"),
      mat);
  // Limbs hang from their joint: the mesh's origin is the shoulder or the hip.
  const eng::MeshPtr arm =
      m::merge({{m::capsule({.radius = 0.09f, .height = 0.62f, .segments = 8, .capRings = 2}), m::trs({0, -0.27f, 0}),
                 look.shirt},
                {m::sphere({.radius = 0.085f, .segments = 8, .rings = 5}), m::trs({0, -0.6f, 0}), look.skin}},
               "DevArm");
  // The shoe's sole lies at -0.85 - 0.05 = -0.9, which meets the ground exactly when Body is at
  // its rest height of 0.9. Changing the leg length means changing that height here and in the
  // clips' position keys.
  const eng::MeshPtr leg = m::merge({{m::capsule({.radius = 0.11f, .height = 0.86f, .segments = 8, .capRings = 2}),
                                      m::trs({0, -0.43f, 0}), look.trousers},
                                     {m::roundedBox({.size = {0.18f, 0.1f, 0.3f}, .radius = 0.04f}),
                                      m::trs({0, -0.85f, 0.06f}), Color::rgb(52, 44, 40)}},
                                    "DevLeg");
  // The mesh member is a reference to the local arm or leg pointer, which outlives this table.
  // Left and right limbs share one mesh, since each shape is symmetrical about its joint.
  const struct {
    const char* name;
    Vec3 at;
    const eng::MeshPtr& mesh;
  } limbs[] = {
      {"ArmL", {-0.36f, 0.62f, 0}, arm},
      {"ArmR", {0.36f, 0.62f, 0}, arm},
      {"LegL", {-0.14f, 0, 0}, leg},
      {"LegR", {0.14f, 0, 0}, leg},
  };
  for (const auto& l : limbs) {
    GameObject& o = e.createObject(l.name, &body);
    o.transform().setLocalPosition(l.at);
    o.addComponent<eng::MeshRenderer>(l.mesh, mat);
  }
  return root;
}

// The right leg runs half a cycle behind the left, and each arm swings in step with the opposite
// leg. Body rises by 0.06 twice in the 0.9 s cycle, once per step. The first and last position
// keys are equal, so the loop closes without a jump.
eng::AnimationClipPtr walkClip() {
  auto c = eng::AnimationClip::make("Walk", {.length = 0.9f});
  c->swing("Body/LegL", {.amplitude = {28, 0, 0}})
      .swing("Body/LegR", {.amplitude = {28, 0, 0}, .phase = 0.5f})
      .swing("Body/ArmL", {.amplitude = {24, 0, 0}, .center = {0, 0, -4}, .phase = 0.5f})
      .swing("Body/ArmR", {.amplitude = {24, 0, 0}, .center = {0, 0, 4}})
      .positions("Body", {{0, {0, 0.9f, 0}},
                          {0.225f, {0, 0.96f, 0}},
                          {0.45f, {0, 0.9f, 0}},
                          {0.675f, {0, 0.96f, 0}},
                          {0.9f, {0, 0.9f, 0}}});
  return c;
}

// Waving with the right arm held high, the other hand on the hip.
eng::AnimationClipPtr waveClip() {
  // The tracks that hold a constant value are there for the cross-fade: the dance moves the same
  // parts, and these give the fade a rest pose to return them to. Head is a child of Body, so its
  // -8 against Body's 4 leaves a net tilt of 4 degrees the other way.
  auto c = eng::AnimationClip::make("Wave", {.length = 1.0f});
  c->swing("Body/ArmR", {.amplitude = {0, 0, 22}, .center = {0, 0, 150}})
      .eulers("Body/ArmL", {{0, {0, 0, -30}}, {1.0f, {0, 0, -30}}})
      .swing("Body", {.amplitude = {0, 0, 4}})
      .swing("Body/Head", {.amplitude = {0, 0, -8}})
      .eulers("Body/LegL", {{0, {0, 0, 0}}, {1.0f, {0, 0, 0}}})
      .eulers("Body/LegR", {{0, {0, 0, 0}}, {1.0f, {0, 0, 0}}})
      .positions("Body", {{0, {0, 0.9f, 0}}, {1.0f, {0, 0.9f, 0}}});
  return c;
}

// A bouncy dance: arms pumping up in turn, knees kicking, the whole body bobbing and twisting.
eng::AnimationClipPtr danceClip() {
  // Both arms share one phase but have mirrored centres, which makes them alternate: when the
  // swing is at +70 the left arm is at -20, nearly hanging, and the right at 160, nearly upright.
  // Legs and head use a period of 0.6, exactly half the clip, so they end where they began and the
  // loop stays smooth.
  auto c = eng::AnimationClip::make("Dance", {.length = 1.2f});
  c->swing("Body/ArmL", {.amplitude = {0, 0, 70}, .center = {0, 0, -90}})
      .swing("Body/ArmR", {.amplitude = {0, 0, 70}, .center = {0, 0, 90}})
      .swing("Body/LegL", {.amplitude = {-35, 0, 0}, .center = {-20, 0, 0}, .period = 0.6f})
      .swing("Body/LegR", {.amplitude = {-35, 0, 0}, .center = {-20, 0, 0}, .period = 0.6f, .phase = 0.5f})
      .swing("Body", {.amplitude = {0, 18, 0}})
      .swing("Body/Head", {.amplitude = {0, 0, 12}, .period = 0.6f})
      .positions("Body", {{0, {0, 0.86f, 0}},
                          {0.3f, {0, 1.0f, 0}},
                          {0.6f, {0, 0.86f, 0}},
                          {0.9f, {0, 1.0f, 0}},
                          {1.2f, {0, 0.86f, 0}}});
  return c;
}

// ---- The scene.

GameObject& prop(eng::Engine& e, const std::string& name, eng::MeshPtr mesh, const eng::MaterialPtr& mat, Vec3 pos,
                 float yaw = 0) {
  // The position given is that of the mesh's origin, so callers lift centred meshes by half their
  // height, as with the hedges at 0.65. Colliders are not added here; the object is returned for
  // callers that need them.
  GameObject& o = e.createObject(name);
  o.transform().setPositionAndRotation(pos, eng::quatFromEuler({0, yaw, 0}));
  o.addComponent<eng::MeshRenderer>(std::move(mesh), mat);
  return o;
}

constexpr float kHalfField = 36;  // the hedges run round the field here
constexpr float kLaneX = 6;       // the car starts on the lane, heading up it (+Z)

void buildGround(eng::Engine& e, const eng::MaterialPtr& painted) {
  GameObject& ground = prop(e, "Ground",
                            m::terrain({.size = {160, 160},
                                        .cellsX = 64,
                                        .cellsZ = 64,
                                        .color =
                                            [](Vec3 p, Vec3) {
                                              // A gentle mottle, so the faceted field does not look like a chessboard.
                                              const float k = 0.97f + 0.03f * std::sin(p.x * 0.45f + p.z * 0.3f) +
                                                              0.02f * std::sin(p.z * 1.1f - p.x * 0.7f);
                                              // The factor stays between 0.92 and 1.02, which is
                                              // enough to vary the faces without showing a
                                              // pattern.
                                              return shade(kGrass, k);
                                            }}),
                            painted, {0, 0, 0});
  ground.getComponent<eng::MeshRenderer>()->castShadows = false;
  // The terrain gets no height function and is therefore flat, so one box can stand in for it. It
  // is 1 thick and centred at -0.5, which puts its top face at y = 0. Giving the terrain hills
  // would need a different collider.
  ground.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {160, 1, 160}, .center = {0, -0.5f, 0}});

  // The car's lane, with a dashed centre line; it lies a hair above the grass (the ground collider is
  // flat, so the wheels do not feel it).
  std::vector<m::Part> lane{{m::plane({.size = {3.6f, 2 * kHalfField}}), eng::Mat4(1), kLane}};
  const eng::MeshPtr dash = m::plane({.size = {0.16f, 1.6f}});
  // Dashes are centred at z = -34, -30 and so on up to 34, 18 in all. Each is 1.6 long, so the
  // outermost end at 34.8 and stay on the lane. The 0.005 of height keeps them from flickering
  // against the lane surface.
  for (float z = -kHalfField + 2; z < kHalfField - 1; z += 4)
    lane.push_back({dash, m::trs({0, 0.005f, z}), Color::rgb(236, 232, 214)});
  prop(e, "Lane", m::merge(lane, "DevLane"), painted, {kLaneX, 0.01f, 0})
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;

  // Hedges keep the car on the field.
  const eng::MeshPtr hedge =
      m::roundedBox({.size = {2 * kHalfField + 1.2f, 1.3f, 1.2f}, .radius = 0.4f, .segments = 2, .color = kHedge});
  // Every hedge is 73.2 long, 0.6 beyond the field at both ends. That is half a hedge's thickness,
  // so the ends reach the outer faces of the crossing hedges and the corners are closed. A yaw of
  // 90 lays the same mesh and its box along Z.
  const struct {
    Vec3 at;
    float yaw;
  } sides[] = {{{0, 0.65f, kHalfField}, 0},
               {{0, 0.65f, -kHalfField}, 0},
               {{kHalfField, 0.65f, 0}, 90},
               {{-kHalfField, 0.65f, 0}, 90}};
  for (const auto& s : sides) {
    GameObject& h = prop(e, "Hedge", hedge, painted, s.at, s.yaw);
    h.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {2 * kHalfField + 1.2f, 1.3f, 1.2f}});
  }

  const eng::MeshPtr trees[] = {treeMesh(false), treeMesh(true)};
  for (int i = 0; i < 36; ++i) {
    const float a = i * 0.61f + std::sin(i * 1.7f) * 0.2f;
    // The distance runs from 40 to just under 54; tree 3, for example, gives 36 + 4 + (15.9 - 14)
    // = 41.9. Angle, distance, yaw and size all derive from the index, so the wood is the same on
    // every run.
    const float r = kHalfField + 4 + std::fmod(i * 5.3f, 14.0f);
    GameObject& t = prop(e, "Tree", trees[i % 2], painted, {std::sin(a) * r, 0, std::cos(a) * r}, i * 41.0f);
    // Scaling happens about the foot of the trunk, so trees from 0.9 to just under 1.5 in size all
    // stay on the ground.
    t.transform().setLocalScale(Vec3(0.9f + std::fmod(i * 0.37f, 0.6f)));
  }
}

void buildStack(eng::Engine& e, const eng::MaterialPtr& painted, const eng::AudioClipPtr& knock) {
  constexpr float kSize = 0.9f, kGap = 0.03f;
  constexpr int kBase = 5;
  const Color toy[] = {Color::rgb(226, 74, 64), Color::rgb(248, 196, 58), Color::rgb(74, 140, 222),
                       Color::rgb(96, 190, 112), Color::rgb(240, 240, 232)};
  std::vector<eng::MeshPtr> meshes;
  for (const Color& c : toy) meshes.push_back(m::roundedBox({.size = Vec3(kSize), .radius = 0.07f, .color = c}));
  // Counts across levels, unlike i, so the colours carry on from one row to the next. The rows of
  // 5, 4, 3, 2 and 1 make 15 boxes.
  int n = 0;
  for (int level = 0; level < kBase; ++level)
    for (int i = 0; i < kBase - level; ++i, ++n) {
      // Centres a row of kBase - level boxes on x = 0. The bottom row lies at -1.86, -0.93, 0,
      // 0.93 and 1.86, the next at -1.395, -0.465, 0.465 and 1.395, so a box rests over the gap
      // between two below it.
      const float x = (i - (kBase - level - 1) * 0.5f) * (kSize + kGap);
      // Each level rests on the one below with a hair of air, so nothing starts in contact.
      GameObject& box =
          prop(e, "Box", meshes[n % meshes.size()], painted, {x, kSize * 0.5f + level * (kSize + 0.002f), 6});
      box.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = Vec3(kSize), .material = {.friction = 0.7f}});
      box.addComponent<eng::RigidBody>(eng::RigidBodyDef{.mass = 8, .angularDrag = 0.1f});
      // ImpactKnock plays through this source; without it the box would be silent.
      box.addComponent<eng::AudioSource>(eng::AudioSourceDef{.volume = 0.7f});
      box.addComponent<ImpactKnock>().clip = knock;
    }

  // The ball waits in front of the pyramid, then rolls into its lower rows.
  constexpr float kRadius = 0.8f, kMass = 80;
  // The centre is one radius above the ground, so the ball rests on it instead of dropping. Its
  // front is at z = -1.7 and the boxes begin at 5.55, so at 14 m/s it needs about half a second to
  // reach them. The pale band is slightly wider than the sphere and makes the rolling visible.
  GameObject& ball = prop(e, "Ball",
                          m::merge({{m::sphere({.radius = kRadius, .segments = 16, .rings = 10, .flat = true}),
                                     eng::Mat4(1), Color::rgb(200, 54, 70)},
                                    {m::cylinder({.radius = kRadius * 1.01f, .height = 0.22f, .segments = 16}),
                                     eng::Mat4(1), Color::rgb(248, 240, 226)}},
                                   "DevBall"),
                          painted, {0.2f, kRadius, -2.5f});
  ball.addComponent<eng::SphereCollider>(eng::SphereColliderDef{.radius = kRadius, .material = {.friction = 0.5f}});
  ball.addComponent<eng::RigidBody>(eng::RigidBodyDef{.mass = kMass, .angularDrag = 0.2f});
  ball.addComponent<eng::AudioSource>();
  ball.addComponent<ImpactKnock>().clip = knock;
  auto& launcher = ball.addComponent<BallLauncher>();
  // An impulse changes speed by impulse divided by mass, here 1120 / 80. Multiplying by kMass
  // keeps the launch speed the same if the mass is changed.
  launcher.impulse = {0, 0, kMass * 14};  // 14 m/s towards the boxes
  launcher.delay = 1.0f;
}

void buildCar(eng::Engine& e, const eng::MaterialPtr& painted) {
  GameObject& car = prop(e, "Car", carBody(), painted, {kLaneX, 0.2f, -5});
  GameObject& chassis = e.createObject("Chassis", &car);
  // The collider sits on a child while the body is on the car itself. It spans 0.5 to 1.2 above
  // the car's origin, which leaves room below for the wheels and suspension; the upper part of the
  // cabin has no collision shape.
  chassis.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {1.8f, 0.7f, 4}, .center = {0, 0.85f, 0}});
  // The centre of mass at 0.45 lies just under the bottom of the chassis box, which helps the car
  // stay upright in turns.
  car.addComponent<eng::RigidBody>(
      eng::RigidBodyDef{.mass = 1000, .linearDrag = 0.05f, .angularDrag = 0.5f, .centerOfMass = Vec3(0, 0.45f, 0)});
  eng::VehicleDef def = eng::VehicleDef::car();
  const eng::MeshPtr wheel = wheelMesh(def.wheelRadius);
  // Places each wheel one suspension length below its mounting point and stores a reference to it
  // in def. This must happen before def is passed to the VehicleMotor, which otherwise would not
  // know what to move.
  for (size_t i = 0; i < def.wheels.size(); ++i) {
    GameObject& w = e.createObject("Wheel" + std::to_string(i), &car);
    w.transform().setLocalPosition(def.wheels[i].position - Vec3(0, def.suspensionRestLength, 0));
    w.addComponent<eng::MeshRenderer>(wheel, painted);
    def.wheels[i].visual = w.ref();
  }
  car.addComponent<eng::VehicleMotor>(def);
  car.addComponent<KeyboardDriver>();
}

void buildFigures(eng::Engine& e, const eng::MaterialPtr& painted) {
  // The walker does laps of a loop left of the pyramid; the points are the path's children.
  GameObject& path = e.createObject("WalkerPath");
  auto& waypoints = path.addComponent<eng::WaypointPath>();
  waypoints.closed = true;
  // The path is closed, so the last point leads back to the first. In straight lines a lap is
  // about 32.7 m, roughly 20 s at the walker's 1.6 m/s.
  const Vec3 points[] = {{-9, 0, -3}, {-9, 0, 8}, {-6, 0, 10.5f}, {-4.5f, 0, 4}, {-5.5f, 0, -3.5f}};
  for (size_t i = 0; i < std::size(points); ++i)
    e.createObject("Waypoint" + std::to_string(i), &path).transform().setPosition(points[i]);

  GameObject& walker =
      figure(e, "Walker", {.shirt = Color::rgb(70, 120, 200), .trousers = Color::rgb(60, 60, 72)}, painted);
  // Starts on the first waypoint, so the walker does not have to cross the scene to join the path.
  walker.transform().setPosition(points[0]);
  walker.addComponent<eng::Animation>(eng::AnimationDef{.clips = {walkClip()}, .playAutomatically = "Walk"});
  walker.addComponent<eng::PathMover>(eng::PathMoverDef{.pathName = "WalkerPath", .speed = 1.6f});

  // The dancer faces the camera and changes dance every two seconds.
  GameObject& dancer =
      figure(e, "Dancer",
             {.shirt = Color::rgb(214, 84, 150), .trousers = Color::rgb(58, 70, 120), .hair = Color::rgb(196, 140, 60)},
             painted);
  // A yaw of 210 turns +Z to about (-0.5, -0.87) in x and z, towards the camera's side of the
  // scene.
  dancer.transform().setPositionAndRotation({2.6f, 0, -3.5f}, eng::quatFromEuler({0, 210, 0}));
  dancer.addComponent<eng::Animation>(
      eng::AnimationDef{.clips = {waveClip(), danceClip()}, .playAutomatically = "Wave"});
  auto& cycler = dancer.addComponent<ClipCycler>();
  // These must equal the names given when the clips were made. "Wave" comes first because it is
  // the one that plays automatically, and the cycler's first fade goes to the second entry.
  cycler.clips = {"Wave", "Dance"};
  cycler.interval = 2;
}

void buildHud(eng::Engine& e) {
  // The x and y of `at` are fractions of the screen with y upwards, and z is the layer. The offset
  // then moves the text in pixels, so -24 from the top edge means 24 down.
  auto text = [&](const char* name, Vec3 at, eng::Vec2 offset, const char* s, int size, Color colour,
                  eng::ui::TextAnchor anchor) {
    GameObject& o = e.createObject(name);
    o.transform().setPosition(at);
    auto& t = o.addComponent<eng::ui::ScreenText>();
    t.text = s;
    t.fontSize = size;
    t.colour = colour;
    t.anchor = anchor;
    t.fontStyle = eng::ui::FontStyle::Bold;
    t.pixelOffset = offset;
  };
  const Color shadow{0.08f, 0.14f, 0.24f, 0.55f};
  // Each shadow is the same text at layer 0.9, beneath its twin at 1, and shifted 2 pixels right
  // and down. Edit both strings together.
  text("TitleShadow", {0, 1, 0.9f}, {30, -26}, "Physics playground", 30, shadow, eng::ui::TextAnchor::UpperLeft);
  text("Title", {0, 1, 1}, {28, -24}, "Physics playground", 30, {1, 1, 1, 1}, eng::ui::TextAnchor::UpperLeft);
  text("HintShadow", {0.5f, 0, 0.9f}, {2, 22}, "Arrows / WASD drive the yellow car", 20, shadow,
       eng::ui::TextAnchor::LowerCenter);
  text("Hint", {0.5f, 0, 1}, {0, 24}, "Arrows / WASD drive the yellow car", 20, {1, 1, 1, 1},
       eng::ui::TextAnchor::LowerCenter);
}

void build(eng::Engine& e) {
  // Without render settings this block is skipped and the rest of the scene is still built. Fog
  // and background share one colour, so distant objects dissolve into the sky instead of standing
  // out against it.
  if (eng::RenderSettings* s = eng::renderSettings(e)) {
    s->background = kSky;
    s->fog = true;
    s->fogColor = kSky;
    s->fogStart = 40;
    s->fogEnd = 130;
    s->ambientSky = Color::rgb(178, 200, 228);
    s->ambientGround = Color::rgb(110, 100, 80);
    s->ambientIntensity = 0.85f;
    s->shadows = true;
    s->shadowDistance = 50;
  }

  GameObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({-8.5f, 6.5f, -12.5f});
  // lookAt works from the current position and so has to follow setPosition.
  cam.transform().lookAt({1.5f, 0.6f, 3});
  auto& camera = cam.addComponent<eng::Camera>();
  camera.fieldOfView = 55;
  // Well past the end of the fog at 130, so whatever the far plane cuts off is already hidden.
  camera.farClip = 300;

  GameObject& sun = e.createObject("Sun");
  sun.transform().setEulerAngles({48, 35, 0});
  auto& light = sun.addComponent<eng::Light>();
  light.color = Color::rgb(255, 244, 226);
  light.intensity = 1.05f;
  light.shadowStrength = 0.7f;

  // One material serves everything because the colours are part of the meshes.
  const eng::MaterialPtr painted = eng::makeMaterial({.name = "DevPainted"});
  const eng::AudioClipPtr knock = knockClip();
  buildGround(e, painted);
  buildStack(e, painted, knock);
  buildCar(e, painted);
  buildFigures(e, painted);
  buildHud(e);
}

}  // namespace

void registerDevPhysics(eng::Engine& engine) { engine.registerScene("DevPhysics", build); }

}  // namespace content
