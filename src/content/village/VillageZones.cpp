// The special places: the bonfire and grass blast zones, the glow pick-ups, the environment sets
// and the trigger zones that switch them.
#include <cmath>

#include "content/village/VillageParts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "session/EnvironmentController.h"
#include "world/BlastEffect.h"
#include "world/GlowEffectController.h"

namespace content::village {

namespace {

namespace m = eng::meshes;
using namespace palette;

// The box is centred on `at`, so callers pass a point half the box height above the ground: the
// bonfire uses 1.2 for a height of 2.4 and its trigger starts at ground level. The object hangs
// under the village root, and the returned reference lets the caller attach the component that
// gives the trigger its meaning.
eng::GameObject& triggerZone(Context& c, const std::string& name, Vec3 at, Vec3 size) {
  eng::GameObject& z = c.e.createObject(name, &c.root);
  z.transform().setPosition(at);
  z.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = size, .material = {.isTrigger = true}});
  return z;
}

}  // namespace

// Builds two separate groups: props that belong to the scenery (pit and benches) and an effect
// object under the trigger zone that is handed to BlastEffect at the end. A new part goes under
// `fx` if it should belong to the blast, and through a plain prop call if it should not.
void buildBonfire(Context& c, Vec2 at) {
  const Vec3 base = onGround(at.x, at.y);
  eng::GameObject& zone = triggerZone(c, "Bonfire", base + Vec3(0, 1.2f, 0), {4.5f, 2.4f, 4.5f});
  // The stone ring and the unlit wood stay; the flames are the effect.
  std::vector<m::Part> ring;
  // Eleven stones share a full turn, about 32.7 degrees apart, on a circle of radius 1.1. The 40
  // degree yaw step and the three shades (0.85, 0.95, 1.05) keep neighbours from looking alike.
  for (int i = 0; i < 11; ++i) {
    const float a = i * 6.2831853f / 11;
    ring.push_back({m::sphere({.radius = 0.28f, .segments = 6, .rings = 4, .flat = true}),
                    m::trs({std::cos(a) * 1.1f, 0.12f, std::sin(a) * 1.1f}, {0, i * 40.0f, 0}, {1.2f, 0.8f, 1}),
                    shade(kStone, 0.85f + 0.1f * (i % 3))});
  }
  // Five sticks at 72 degree steps make a full circle, each tilted by 28 degrees so that they
  // cross into a pile.
  for (int i = 0; i < 5; ++i)
    ring.push_back({m::cylinder({.radius = 0.09f, .height = 1.5f, .segments = 6}),
                    m::trs({0, 0.55f, 0}, {28, i * 72.0f, 0}), i % 2 ? kBark : kWoodDark});
  ring.push_back(
      {m::cylinder({.radius = 0.7f, .height = 0.04f, .segments = 10}), m::trs({0, 0.02f, 0}), Color::rgb(60, 52, 46)});
  // The parts are merged into one mesh, so the whole pit is a single object with a single
  // collider. That box is 1.8 wide while the stones are centred 1.1 from the middle, so the outer
  // stones reach past it.
  eng::GameObject& pit = c.prop("FirePit", m::merge(ring, "firepit"), base, 0, Vec3(1));
  c.solid(pit, {1.8f, 0.5f, 1.8f}, {0, 0.25f, 0});
  // The light inner cylinder is thinner but 0.01 longer than the bark, so it sticks out by 0.005
  // at each end and shows as cut wood without the end faces flickering against each other. Both
  // are turned 90 degrees to lie along x, and the 0.22 lift equals the bark radius, which rests
  // the log on the ground.
  const MeshPtr log = m::merge(
      {{m::cylinder({.radius = 0.22f, .height = 2.2f, .segments = 7}), m::trs({0, 0.22f, 0}, {0, 0, 90}), kBark},
       {m::cylinder({.radius = 0.17f, .height = 2.21f, .segments = 7}), m::trs({0, 0.22f, 0}, {0, 0, 90}), kWoodLight}},
      "benchlog");
  // The benches stand at 30, 150 and 270 degrees, 3.6 from the fire. The trigger box reaches 2.25
  // from the centre along each axis, so the bench centres lie outside it. Each bench takes the
  // ground height at its own spot.
  for (int i = 0; i < 3; ++i) {
    const float a = (i * 120 + 30) / kLayoutDegreesPerRadian;
    const Vec2 p = at + Vec2(std::cos(a), std::sin(a)) * 3.6f;
    eng::GameObject& b = c.prop("LogBench", log, onGround(p.x, p.y), yawFacing(at - p) + 90, Vec3(1));
    c.solid(b, {2.2f, 0.44f, 0.44f}, {0, 0.22f, 0});
  }

  // The effect is parented to the zone, whose origin is 1.2 above the ground, but it is placed in
  // world coordinates. The flames therefore start 0.3 above the ground, not 1.5.
  eng::GameObject& fx = c.e.createObject("BonfireFlames", &zone);
  fx.transform().setPosition(base + Vec3(0, 0.3f, 0));
  // Cones are centred on their origin, so the first three, lifted by half their height, stand on
  // the effect's origin. The fourth starts at 1.35 - 0.45 = 0.9, where the big cone has narrowed
  // to about 0.26, and so carries its tip up to 1.8.
  std::vector<m::Part> flames{
      {m::cone({.radius = 0.6f, .height = 1.6f, .segments = 6}), m::trs({0, 0.8f, 0}), Color::rgb(255, 120, 30)},
      {m::cone({.radius = 0.4f, .height = 1.3f, .segments = 5}), m::trs({0.2f, 0.65f, 0.1f}, {0, 30, 8}),
       Color::rgb(255, 190, 60)},
      {m::cone({.radius = 0.35f, .height = 1.1f, .segments = 5}), m::trs({-0.2f, 0.55f, -0.1f}, {0, 50, -10}),
       Color::rgb(255, 220, 90)},
      {m::cone({.radius = 0.25f, .height = 0.9f, .segments = 5}), m::trs({0, 1.35f, 0}, {0, 15, 0}),
       Color::rgb(255, 90, 30)}};
  // With `fx` as parent the zero position is local to it. Shadows are off because the flames are
  // drawn as a light source and should not darken the ground around them.
  c.prop("Flames", m::merge(flames, "flames"), Vec3(0), 0, Vec3(1), &fx, c.glow)
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;
  // The positive y gravity makes the sparks speed up as they rise. The end colour has zero alpha,
  // so they fade out instead of vanishing at the end of their life. Emission is tied to enabling,
  // so nothing here starts the burst by hand.
  fx.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 90,
                                                            .spreadDegrees = 25,
                                                            .speed = 4,
                                                            .speedRandom = 0.6f,
                                                            .gravity = {0, 1.5f, 0},
                                                            .drag = 0.6f,
                                                            .lifetime = 2.2f,
                                                            .startSize = 0.22f,
                                                            .endSize = 0.05f,
                                                            .startColor = Color::rgb(255, 200, 80),
                                                            .endColor = Color::rgb(220, 50, 20, 0),
                                                            .emitRadius = 0.5f,
                                                            .emitOnEnable = true});
  // As a child of `fx`, the smoke follows the flames when that object is enabled or disabled. Its
  // local height of 1.6 is the tip of the main cone, and the puffs grow from 0.5 to 1.4 while they
  // fade.
  eng::GameObject& smoke = c.e.createObject("Smoke", &fx);
  smoke.transform().setLocalPosition({0, 1.6f, 0});
  smoke.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 30,
                                                               .spreadDegrees = 20,
                                                               .speed = 1.6f,
                                                               .gravity = {0, 0.8f, 0},
                                                               .drag = 0.3f,
                                                               .lifetime = 3.5f,
                                                               .startSize = 0.5f,
                                                               .endSize = 1.4f,
                                                               .startColor = Color::rgb(120, 120, 120, 0.6f),
                                                               .endColor = Color::rgb(180, 180, 180, 0),
                                                               .emitRadius = 0.3f,
                                                               .emitOnEnable = true});
  // The flag marks this blast as the fire one; the grass zone uses the same component and leaves
  // the flag at its default.
  auto& blast = zone.addComponent<BlastEffect>();
  blast.blastEffect = fx;
  blast.isBoneFire = true;
}

// The standing grass goes into its own group, apart from the trigger zone, so it does not depend
// on the state of the blast effect. What belongs to the blast, the burst and the hay, hangs under
// the zone.
void buildGrassMeadow(Context& c, Vec2 at) {
  const Vec3 base = onGround(at.x, at.y);
  // One tuft mesh is built once and shared by all 70 props; position, yaw and scale supply the
  // variety.
  const MeshPtr tall = m::merge({{m::cone({.radius = 0.1f, .height = 0.9f, .segments = 3}),
                                  m::trs({0, 0.45f, 0}, {6, 0, 0}), Color::rgb(150, 196, 80)},
                                 {m::cone({.radius = 0.09f, .height = 0.75f, .segments = 3}),
                                  m::trs({0.12f, 0.37f, 0.05f}, {-8, 40, 10}), Color::rgb(120, 176, 66)},
                                 {m::cone({.radius = 0.09f, .height = 0.8f, .segments = 3}),
                                  m::trs({-0.1f, 0.4f, -0.06f}, {7, 80, -9}), Color::rgb(176, 200, 90)},
                                 {m::sphere({.radius = 0.05f, .segments = 4, .rings = 3, .flat = true}),
                                  m::trs({0.12f, 0.78f, 0.05f}), Color::rgb(230, 220, 150)}},
                                "tallgrass");
  eng::GameObject& field = c.group("GrassField");
  for (int i = 0; i < 70; ++i) {
    // The remainders scatter the tufts without a random generator, so the layout is the same on
    // every run. For i = 3, 11.13 leaves 0.13 and x is -5.37, while 21.39 leaves 10.39 and z is
    // 4.89. Offsets run from -5.5 to just under 5.5, slightly beyond the 10 by 10 trigger box.
    const float x = std::fmod(i * 3.71f, 11.0f) - 5.5f, z = std::fmod(i * 7.13f, 11.0f) - 5.5f;
    // The sine keeps the scale between 0.7 and 1.3.
    c.prop("TallGrass", tall, onGround(at.x + x, at.y + z), i * 47.0f, Vec3(1 + 0.3f * std::sin(i * 1.3f)), &field)
        .getComponent<eng::MeshRenderer>()
        ->castShadows = false;
  }
  eng::GameObject& zone = triggerZone(c, "Grass", base + Vec3(0, 1, 0), {10, 2, 10});
  eng::GameObject& fx = c.e.createObject("GrassBurst", &zone);
  fx.transform().setPosition(base + Vec3(0, 0.4f, 0));
  fx.addComponent<eng::ParticleBurst>(eng::ParticleBurstDef{.count = 80,
                                                            .spreadDegrees = 55,
                                                            .speed = 6,
                                                            .speedRandom = 0.5f,
                                                            .lifetime = 1.6f,
                                                            .startSize = 0.14f,
                                                            .endSize = 0.08f,
                                                            .startColor = Color::rgb(150, 200, 80),
                                                            .endColor = Color::rgb(200, 210, 110, 0),
                                                            .emitRadius = 2.5f,
                                                            .shape = eng::ParticleShape::Cube,
                                                            .emitOnEnable = true});
  // The first child hangs in the air until the zone blasts, then drops.
  eng::GameObject& hay = c.e.createObject("HayClump", &fx);
  // The offset is local to the burst object, which is itself 0.4 up, so the clump waits 5.4 above
  // the ground. The note above identifies it by its place among the children, so further children
  // of `fx` belong after it.
  hay.transform().setLocalPosition({0, 5, 0});
  const MeshPtr clump = m::merge({{m::cylinder({.radius = 0.6f, .height = 0.9f, .segments = 9}),
                                   m::trs({0, 0, 0}, {0, 0, 90}), Color::rgb(228, 196, 100)},
                                  {m::cylinder({.radius = 0.45f, .height = 0.92f, .segments = 9}),
                                   m::trs({0, 0, 0}, {0, 0, 90}), Color::rgb(200, 164, 80)}},
                                 "hayclump");
  hay.addComponent<eng::MeshRenderer>(clump, c.painted);
  hay.addComponent<eng::SphereCollider>(eng::SphereColliderDef{.radius = 0.55f});
  // Gravity starts switched off, which is what keeps the clump in the air. With it on, the body
  // would fall as soon as physics ran, long before the blast.
  hay.addComponent<eng::RigidBody>(eng::RigidBodyDef{.mass = 3, .linearDrag = 0.3f, .useGravity = false});
  zone.addComponent<BlastEffect>().blastEffect = fx;
}

// `at` is a point at ground level; the marker floats 1.1 above it. The visual parts are children
// at the marker's origin, so moving or turning the marker carries them along with the trigger
// sphere.
void buildGlowMarker(Context& c, Vec3 at) {
  eng::GameObject& g = c.e.createObject("GlowMarker", &c.root);
  g.transform().setPosition(at + Vec3(0, 1.1f, 0));
  g.addComponent<eng::SphereCollider>(eng::SphereColliderDef{.radius = 0.8f, .material = {.isTrigger = true}});
  std::vector<m::Part> ring;
  // The bars form an upright ring in the xy plane. Each is turned by its own angle, so its 0.3
  // side follows the circle. The circumference is about 3.9, or 0.28 per bar, so the bars slightly
  // overlap and the ring looks closed; fewer bars or a larger radius would open gaps.
  for (int i = 0; i < 14; ++i) {
    const float a = i * 360.0f / 14;
    ring.push_back(part({std::cos(glm::radians(a)) * 0.62f, std::sin(glm::radians(a)) * 0.62f, 0}, {0.1f, 0.3f, 0.1f},
                        Color::rgb(255, 220, 90), {0, 0, a}));
  }
  c.prop("Ring", m::merge(ring, "glowring"), Vec3(0), 0, Vec3(1), &g, c.glow)
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;
  c.prop("Core", m::sphere({.radius = 0.3f, .segments = 10, .rings = 7, .color = Color::rgb(255, 250, 200)}), Vec3(0),
         0, Vec3(1), &g, c.glow)
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;
  // The translucent shell uses the halo material. Its radius of 0.55 encloses the core at 0.3 and
  // stays just inside the ring, whose inner edge is at 0.62 - 0.05 = 0.57.
  c.prop("Halo", m::sphere({.radius = 0.55f, .segments = 12, .rings = 8, .color = Color::rgb(255, 230, 120, 0.35f)}),
         Vec3(0), 0, Vec3(1), &g, c.halo)
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;
  // The controller sits on the object that carries the trigger sphere, not on one of the visual
  // children.
  g.addComponent<GlowEffectController>();
}

// The position in the returned array is the set number, and the numbered blocks below fill the
// sets in that order. The pointers refer to objects created in the scene and do not own them. All
// eight groups are left as created; nothing here picks which one is shown.
std::array<eng::GameObject*, 8> buildEnvironmentSets(Context& c) {
  std::array<eng::GameObject*, 8> sets{};
  // The groups must exist before the first `place` call, which uses the set number to find the
  // parent.
  for (int i = 0; i < 8; ++i) sets[i] = &c.group("EnvSet" + std::to_string(i));
  // A solid post stands as tall as its mesh (the follow camera keeps clear of all of it, not only
  // of the part the goat can reach).
  auto place = [&](int set, const char* name, const MeshPtr& mesh, Vec2 at, float yaw, float postHeight = 0,
                   const eng::MaterialPtr& mat = nullptr) -> eng::GameObject& {
    eng::GameObject& o = c.prop(name, mesh, onGround(at.x, at.y), yaw, Vec3(1), sets[set], mat);
    // With the default height of 0 no collider is added, so the prop is either passable, like the
    // flower beds, or gets its own box from the caller, like the hay bales. The post box is 0.3
    // square whatever the mesh, and is raised by half its height to stand on the ground.
    if (postHeight > 0) c.solid(o, {0.3f, postHeight, 0.3f}, {0, postHeight / 2, 0});
    return o;
  };

  // 0: flower beds round the square and by the roads.
  std::vector<m::Part> bed{part({0, 0.1f, 0}, {2.4f, 0.2f, 1.0f}, kWoodDark),
                           part({0, 0.16f, 0}, {2.2f, 0.16f, 0.8f}, Color::rgb(100, 70, 50))};
  const Color petals[] = {kRed, kYellow, Color::rgb(240, 130, 190), kWhite, Color::rgb(150, 110, 220)};
  // Two rows of six flowers, from x = -0.95 to 0.95. Flower 7 is second in the back row: x =
  // -0.57, z = 0.2, colour 7 % 5 = 2. The modulus must match the number of petal colours.
  for (int i = 0; i < 12; ++i)
    bed.push_back({m::sphere({.radius = 0.11f, .segments = 5, .rings = 3, .flat = true}),
                   m::trs({-0.95f + (i % 6) * 0.38f, 0.32f, i < 6 ? -0.2f : 0.2f}), petals[i % 5]});
  const MeshPtr bedMesh = m::merge(bed, "flowerbed");
  const Vec2 beds[] = {{10.5f, 4}, {-10.5f, 4}, {10.5f, -4}, {-10.5f, -4},
                       {4, 10.5f}, {-4, 10.5f}, {4, -10.5f}, {-4, -10.5f}};
  // Beds on the x sides of the square are turned by 90 degrees so that their long side runs along
  // its edge: (10.5, 4) is turned, (4, 10.5) is not.
  for (Vec2 b : beds) place(0, "FlowerBed", bedMesh, b, std::abs(b.x) > std::abs(b.y) ? 90.0f : 0.0f);

  // 1: street lanterns along the two main roads.
  const MeshPtr lamp = m::merge({part({0, 1.4f, 0}, {0.12f, 2.8f, 0.12f}, Color::rgb(50, 50, 56)),
                                 part({0.3f, 2.75f, 0}, {0.6f, 0.08f, 0.08f}, Color::rgb(50, 50, 56)),
                                 part({0, 0.1f, 0}, {0.35f, 0.2f, 0.35f}, Color::rgb(60, 60, 66))},
                                "lamppost");
  // The light is a mesh of its own because it is drawn with the glow material, while the post is
  // not.
  const MeshPtr light = m::merge({part({0, 0, 0}, {0.3f, 0.36f, 0.3f}, Color::rgb(255, 226, 150)),
                                  {m::cone({.radius = 0.26f, .height = 0.2f, .segments = 4}),
                                   m::trs({0, 0.28f, 0}, {0, 45, 0}), Color::rgb(60, 60, 66)}},
                                 "lamplight");
  // Distances run from 14 to 74 in steps of 12, and each step offers four spots, one on each arm
  // of the crossing.
  for (int i = 0; i < 6; ++i) {
    const float d = 14 + i * 12.0f;
    for (const auto& [at, yaw] : {std::pair{Vec2{3.4f, d}, 0.0f}, std::pair{Vec2{-3.4f, -d}, 180.0f},
                                  std::pair{Vec2{d, -3.4f}, -90.0f}, std::pair{Vec2{-d, 3.4f}, 90.0f}}) {
      // Only the two spots on the y road have |y| above 3.5, since those on the x road stay at
      // 3.4. Odd steps are dropped there, leaving 14, 38 and 62, so the y road gets 6 lanterns and
      // the x road 12.
      if (i % 2 && std::abs(at.y) > 3.5f) continue;
      eng::GameObject& post = place(1, "Lantern", lamp, at, yaw + 90, 2.9f);
      // This is a second box on the same object, in addition to the post box from `place`. It
      // spans heights 2.35 to 2.85, so the space under the arm stays open.
      c.solid(post, {0.9f, 0.5f, 0.4f}, {0.35f, 2.6f, 0});  // the arm and its light
      c.prop("LanternLight", light, {0.55f, 2.55f, 0}, 0, Vec3(1), &post, c.glow)
          .getComponent<eng::MeshRenderer>()
          ->castShadows = false;
    }
  }

  // 2: round hay bales in the paddock and the farm fields.
  const MeshPtr bale = m::merge({{m::cylinder({.radius = 0.7f, .height = 1.2f, .segments = 10}),
                                  m::trs({0, 0.7f, 0}, {0, 0, 90}), Color::rgb(226, 194, 106)},
                                 {m::cylinder({.radius = 0.55f, .height = 1.22f, .segments = 10}),
                                  m::trs({0, 0.7f, 0}, {0, 0, 90}), Color::rgb(204, 170, 86)}},
                                "haybale");
  const Vec2 bales[] = {{-36, -14}, {-14, -37}, {64, 40}, {46, 62}, {66, 62}, {-64, -30}, {30, 70}, {-30, 68}};
  for (int i = 0; i < 8; ++i) {
    // No post height is passed, because a bale needs a box of its full size, 1.2 long and 1.4
    // across, instead of a thin post.
    eng::GameObject& b = place(2, "HayBale", bale, bales[i], i * 37.0f);
    c.solid(b, {1.2f, 1.4f, 1.4f}, {0, 0.7f, 0});
  }

  // 3: bunting across the roads by the square and the market.
  const MeshPtr pole = m::merge({part({0, 2.2f, 0}, {0.12f, 4.4f, 0.12f}, kWoodDark)}, "buntingpole");
  std::vector<m::Part> flags{part({0, 0, 0}, {7.0f, 0.03f, 0.03f}, kWhite)};
  const Color flagColours[] = {kRed, kYellow, Color::rgb(70, 140, 220), Color::rgb(80, 180, 90), kOrange};
  for (int i = 0; i < 14; ++i) {
    const float x = -3.25f + i * 0.5f;
    // A parabola that is 0 at the poles (x = ±3.5) and -0.35 in the middle, so flags hang lower
    // towards the centre. The first flag, at x = -3.25, drops by about 0.05.
    const float sag = -0.35f * (1 - (x / 3.5f) * (x / 3.5f));
    flags.push_back(part({x, sag - 0.16f, 0}, {0.26f, 0.26f, 0.02f}, flagColours[i % 5], {0, 0, 45}));
  }
  const MeshPtr string = m::merge(flags, "bunting");
  for (const auto& [at, yaw] :
       {std::pair{Vec2{0, 21}, 0.0f}, std::pair{Vec2{0, -21}, 0.0f}, std::pair{Vec2{16, 0}, 90.0f},
        std::pair{Vec2{-14, 0}, 90.0f}, std::pair{Vec2{30, 0}, 90.0f}}) {
    // The poles go to the two ends of the 7.0 long string, so their offset must follow its yaw. At
    // (16, 0) with yaw 90 they stand at (16, -3.5) and (16, 3.5). The exact comparison works
    // because the yaws are the literals listed above.
    const Vec2 side = yaw == 0.0f ? Vec2{3.5f, 0} : Vec2{0, 3.5f};
    for (float s : {-1.0f, 1.0f}) place(3, "BuntingPole", pole, at + side * s, 0, 4.4f);
    // The string takes its height from the ground at the middle of the road, while each pole uses
    // the ground under itself. It gets no collider; the poles do.
    c.prop("Bunting", string, onGround(at.x, at.y, 4.1f), yaw, Vec3(1), sets[3])
        .getComponent<eng::MeshRenderer>()
        ->castShadows = false;
  }

  // 4: scarecrows in the fields.
  const MeshPtr crow = m::merge(
      {part({0, 1.0f, 0}, {0.1f, 2.0f, 0.1f}, kWoodDark),
       part({0, 1.45f, 0}, {1.6f, 0.08f, 0.08f}, kWoodDark),
       part({0, 1.35f, 0}, {0.6f, 0.7f, 0.3f}, Color::rgb(90, 120, 170)),
       part({-0.55f, 1.42f, 0}, {0.5f, 0.16f, 0.2f}, Color::rgb(90, 120, 170)),
       part({0.55f, 1.42f, 0}, {0.5f, 0.16f, 0.2f}, Color::rgb(90, 120, 170)),
       {m::sphere({.radius = 0.22f, .segments = 7, .rings = 5, .flat = true}), m::trs({0, 1.95f, 0}),
        Color::rgb(226, 196, 120)},
       {m::cone({.radius = 0.4f, .height = 0.35f, .segments = 8}), m::trs({0, 2.2f, 0}), Color::rgb(170, 130, 60)},
       part({0, 2.05f, 0}, {0.9f, 0.03f, 0.9f}, Color::rgb(170, 130, 60), {0, 22, 0})},
      "scarecrow");
  // The yaw derived from x gives each scarecrow a different heading. The collider covers the
  // central post up to the hat, not the outstretched arms.
  for (Vec2 at : {Vec2{47, 42}, Vec2{24, -32}, Vec2{-26, -26}, Vec2{60, 48}})
    place(4, "Scarecrow", crow, at, at.x * 7, 2.4f);

  // 5: parasols by the market stalls.
  const MeshPtr parasol =
      m::merge({part({0, 1.2f, 0}, {0.07f, 2.4f, 0.07f}, kWhite),
                {m::cone({.radius = 1.4f, .height = 0.6f, .segments = 8, .color = Color::rgb(236, 90, 80)}),
                 m::trs({0, 2.5f, 0}),
                 {}},
                {m::cone({.radius = 1.42f, .height = 0.3f, .segments = 8, .color = kCream}), m::trs({0, 2.3f, 0}), {}}},
               "parasol");
  // `place` returns the object, so the canopy box can be added to the one that already has the
  // post box. It spans 2.25 to 2.75, above the free space beneath, and is narrower than the canopy
  // of radius 1.4.
  for (Vec2 at : {Vec2{18, 9.5f}, Vec2{26, -9.5f}, Vec2{34, 9.5f}, Vec2{10, -9.5f}, Vec2{-8, 8}, Vec2{48, 40}})
    c.solid(place(5, "Parasol", parasol, at, 0, 2.8f), {2.0f, 0.5f, 2.0f}, {0, 2.5f, 0});  // and its canopy

  // 6: tall flag poles with banners round the ring road.
  const MeshPtr flagPole =
      m::merge({part({0, 3, 0}, {0.1f, 6, 0.1f}, kWhite), part({0, 6.05f, 0}, {0.2f, 0.1f, 0.2f}, kGold)}, "flagpole");
  const Color banners[] = {kRed,   Color::rgb(70, 130, 210), kYellow, Color::rgb(80, 170, 90), Color::rgb(150, 90, 190),
                           kOrange};
  // Poles stand every 60 degrees starting at 10, set 4.5 outside the ring road radius. The loop
  // count must match the number of banner colours.
  for (int i = 0; i < 6; ++i) {
    const float a = (i * 60 + 10) / kLayoutDegreesPerRadian;
    const Vec2 at = Vec2(std::cos(a), std::sin(a)) * (kRingRoadRadius + 4.5f);
    eng::GameObject& p = place(6, "FlagPole", flagPole, at, 0, 6.1f);
    // The colour is part of the mesh, so each banner needs its own. The cloth is shifted by 0.55,
    // half its width, which puts its edge on the pole, and the yaw then swings it around the pole.
    c.prop("Banner",
           m::merge({part({0.55f, 0, 0}, {1.1f, 0.7f, 0.03f}, banners[i]),
                     part({0.55f, -0.2f, 0}, {1.1f, 0.12f, 0.035f}, kWhite)},
                    "banner"),
           {0, 5.5f, 0}, i * 20.0f, Vec3(1), &p);
  }

  // 7: bee hives and bird houses in the orchard.
  const MeshPtr hive = m::merge(
      {part({0, 0.25f, 0}, {0.6f, 0.5f, 0.6f}, kWhite), part({0, 0.6f, 0}, {0.62f, 0.2f, 0.62f}, kYellow),
       part({0, 0.75f, 0}, {0.7f, 0.08f, 0.7f}, kWoodDark), part({0, 0.08f, -0.31f}, {0.3f, 0.05f, 0.02f}, kWoodDark)},
      "beehive");
  const MeshPtr birdhouse = m::merge({part({0, 1.1f, 0}, {0.08f, 2.2f, 0.08f}, kWoodDark),
                                      part({0, 2.4f, 0}, {0.4f, 0.4f, 0.4f}, Color::rgb(90, 160, 200)),
                                      {prism(0.5f, 0.3f, 0.55f, kRed), m::trs({0, 2.6f, 0}), {}},
                                      part({0, 2.4f, -0.21f}, {0.12f, 0.12f, 0.02f}, Color::rgb(30, 30, 30))},
                                     "birdhouse");
  // A grid of two rows (y = 36 and 14) by three columns (x = -12, -21, -30), alternating hives and
  // bird houses. For i = 4 the row is 1 and the column 1, giving a hive at (-21, 14).
  for (int i = 0; i < 6; ++i) {
    const int row = i / 3;
    const Vec2 at{-12 - (i % 3) * 9.0f, 36 - row * 22.0f};
    eng::GameObject& o = place(7, i % 2 ? "BirdHouse" : "BeeHive", i % 2 ? birdhouse : hive, at, i * 30.0f);
    // The box height follows the kind of prop, 0.8 for a hive and 2.6 for a bird house, and the
    // centre must stay at half of it or the box would float or sink.
    c.solid(o, {0.7f, i % 2 ? 2.6f : 0.8f, 0.7f}, {0, i % 2 ? 1.3f : 0.4f, 0});
  }
  return sets;
}

// Spreads eight triggers evenly around the ring road at 22.5, 67.5 and so on up to 337.5 degrees.
// The number i is passed on solely through the object's name, as EnvironmentZone is added without
// arguments, so renaming these objects loses the link to a set number.
void buildEnvironmentZones(Context& c) {
  for (int i = 0; i < 8; ++i) {
    const float a = (i * 45 + 22.5f) / kLayoutDegreesPerRadian;
    const Vec2 at = Vec2(std::cos(a), std::sin(a)) * kRingRoadRadius;
    triggerZone(c, "ENV" + std::to_string(i), onGround(at.x, at.y, 1.5f), {6, 3, 6}).addComponent<EnvironmentZone>();
  }
}

}  // namespace content::village
