// Buildings, walls, trees and the small things that make the village look lived in.
#include <cmath>
#include <cstdint>

#include "content/village/VillageParts.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content::village {

namespace {

namespace m = eng::meshes;
using namespace palette;

// One house design, read by houseMesh for the geometry and by buildHouse for the collider and plot
// size.
struct HouseStyle {
  // x is the width, y the wall height up to the eaves and z the depth; the roof rises above y.
  Vec3 size;  // walls
  Color wall, roof, trim;
  // gable picks a ridged prism roof over a four-sided pointed one; timber adds beams to the front
  // wall only.
  bool gable, timber;
};

// The index is variant % 3 and also the slot in Shared::houses. A further style needs the 3s in
// Shared and buildHouse changed too, and buildHouse gives index 1 hedges instead of stone walls.
const HouseStyle kStyles[] = {
    {{6.0f, 3.2f, 5.0f}, Color::rgb(246, 232, 204), Color::rgb(196, 78, 58), kWoodDark, false, false},
    {{5.2f, 3.0f, 4.6f}, kWhite, Color::rgb(84, 110, 140), kWoodDark, true, true},
    {{7.0f, 3.4f, 5.4f}, Color::rgb(244, 214, 140), Color::rgb(150, 98, 60), kWood, true, false},
};

// Modelled with its outer side towards -Z: glass, bars and sill each reach further that way than
// the frame, so a wall facing another way has to turn the mesh.
MeshPtr window(Color trim) {
  return m::merge({part({0, 0, 0}, {0.9f, 0.9f, 0.06f}, trim),
                   part({0, 0, -0.02f}, {0.72f, 0.72f, 0.06f}, Color::rgb(120, 170, 210)),
                   part({0, 0, -0.05f}, {0.06f, 0.72f, 0.02f}, trim), part({0, 0, -0.05f}, {0.72f, 0.06f, 0.02f}, trim),
                   part({0, -0.5f, -0.06f}, {1.0f, 0.08f, 0.14f}, trim)},
                  "window");
}

// The origin is at ground level in the middle of the floor and the front is at -Z. Parts on the
// front wall are placed at -D/2 minus a few centimetres, so that they stand proud of the wall
// instead of sharing its plane.
MeshPtr houseMesh(const HouseStyle& s) {
  const float W = s.size.x, H = s.size.y, D = s.size.z;
  std::vector<m::Part> p{
      part({0, H * 0.5f, 0}, {W, H, D}, s.wall),
      part({0, 0.15f, 0}, {W + 0.1f, 0.3f, D + 0.1f}, kStoneDark),
      // Door with its step.
      part({0, 1.0f, -D * 0.5f - 0.03f}, {1.1f, 2.0f, 0.08f}, s.trim),
      part({0, 1.0f, -D * 0.5f - 0.06f}, {0.9f, 1.85f, 0.04f}, Color::rgb(150, 70, 50)),
      part({0.3f, 1.0f, -D * 0.5f - 0.1f}, {0.08f, 0.08f, 0.06f}, kGold),
      part({0, 0.1f, -D * 0.5f - 0.35f}, {1.5f, 0.2f, 0.6f}, kStone),
  };
  const MeshPtr win = window(s.trim);
  // Widths are fractions of W, so the windows clear the door in each style: at W = 5.2 they sit at
  // 1.66, with an inner edge at 1.21, while the door frame ends at 0.55.
  for (float x : {-W * 0.32f, W * 0.32f}) p.push_back({win, m::trs({x, H * 0.58f, -D * 0.5f - 0.03f}), {}});
  // The half turn points the window's outer side to +Z, away from the back wall.
  for (float x : {-W * 0.3f, W * 0.3f}) p.push_back({win, m::trs({x, H * 0.58f, D * 0.5f + 0.03f}, {0, 180, 0}), {}});
  for (float side : {-1.0f, 1.0f})
    p.push_back({win, m::trs({side * (W * 0.5f + 0.03f), H * 0.58f, 0}, {0, side * 90, 0}), {}});
  if (s.timber) {
    // Corner posts plus two inner ones. At W = 5.2 the inner pair stands at 0.83 either side,
    // between the door frame and the windows.
    for (float x : {-W * 0.5f + 0.06f, W * 0.5f - 0.06f, -W * 0.16f, W * 0.16f})
      p.push_back(part({x, H * 0.5f, -D * 0.5f - 0.02f}, {0.14f, H, 0.05f}, s.trim));
    p.push_back(part({0, H - 0.08f, -D * 0.5f - 0.02f}, {W, 0.14f, 0.05f}, s.trim));
    // This rail runs the full width, across the doorway. It reaches 0.045 out from the wall and
    // the door frame 0.07, so the door hides it there.
    p.push_back(part({0, H * 0.3f, -D * 0.5f - 0.02f}, {W, 0.12f, 0.05f}, s.trim));
  }
  // A gable's height follows the depth it spans, the pointed roof's the width: 4.6 * 0.55 = 2.53
  // for style 1 and 6 * 0.42 = 2.52 for style 0. buildHouse repeats this formula for its collider,
  // so change both together.
  const float roofH = s.gable ? D * 0.55f : W * 0.42f;
  if (s.gable) {
    p.push_back({prism(W + 0.6f, roofH, D + 0.7f, s.roof), m::trs({0, H, 0}), {}});
    p.push_back({prism(W - 0.1f, roofH - 0.15f, D - 0.2f, s.wall), m::trs({0, H - 0.01f, 0}), {}});
    // Ridge cap, centred just above the top edge to cover the line where the two slopes meet.
    p.push_back(part({0, H + roofH + 0.02f, 0}, {W + 0.7f, 0.12f, 0.16f}, shade(s.roof, 0.75f)));
  } else {
    // A four-segment cone of radius 0.5 has a square base with sides of about 0.707. The factor
    // 1.41 brings that back to about 1, so the roof comes out near the wall size plus 0.8 of
    // overhang.
    p.push_back({m::cone({.radius = 0.5f, .height = 1, .segments = 4}),
                 m::trs({0, H + roofH * 0.5f, 0}, {0, 45, 0}, {(W + 0.8f) * 1.41f, roofH, (D + 0.8f) * 1.41f}),
                 s.roof});
  }
  // The top of the chimney is at H + roofH * (0.6 + 0.45) + 0.2, which is exactly where the cap
  // below is centred. With roofH = 2.52 that is about 0.33 above the roof's peak.
  p.push_back(
      part({W * 0.28f, H + roofH * 0.6f, D * 0.12f}, {0.55f, roofH * 0.9f + 0.4f, 0.55f}, shade(kStone, 0.85f)));
  p.push_back(part({W * 0.28f, H + roofH * 1.05f + 0.2f, D * 0.12f}, {0.65f, 0.1f, 0.65f}, kStoneDark));
  return m::merge(p, "house");
}

// One 2 m piece along X, centred on the origin and standing on y = 0. wallRun relies on that
// length when it scales pieces to fit.
MeshPtr stoneWallSegment() {
  std::vector<m::Part> p;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 4; ++i) {
      // Odd rows shift by a quarter metre so the joints do not line up. Their last stone would
      // then be centred at x = 1.0 and stick out to 1.24, so it is pulled back to 0.75 and halved
      // in width.
      const float off = (row % 2) * 0.25f;
      const float x = -0.75f + i * 0.5f + off - (i == 3 && row % 2 ? 0.25f : 0);
      const float w = (i == 3 && row % 2) ? 0.24f : 0.48f;
      // Brightness between 0.76 and 1.0, fixed by row and position, so neighbouring stones differ
      // but each build gives the same wall.
      const float k = 0.88f + 0.12f * std::sin(row * 5.1f + i * 2.7f);
      p.push_back(part({x, 0.12f + row * 0.22f, 0}, {w, 0.21f, 0.45f + 0.03f * std::sin(i + row)}, shade(kStone, k)));
    }
  p.push_back(part({0, 0.72f, 0}, {2.0f, 0.08f, 0.5f}, Color::rgb(130, 150, 100)));
  return m::merge(p, "stonewall");
}

// Has the same 2 m length along X as the stone piece, so wallRun can place either one with the
// same scale.
MeshPtr hedgeSegment() {
  return m::merge(
      {{m::roundedBox({.size = {2.0f, 1.1f, 0.8f}, .radius = 0.25f, .segments = 2}), m::trs({0, 0.55f, 0}), kLeafDark},
       {m::sphere({.radius = 0.35f, .segments = 6, .rings = 4, .flat = true}), m::trs({0.5f, 1.05f, 0.1f}), kLeaf},
       {m::sphere({.radius = 0.3f, .segments = 6, .rings = 4, .flat = true}), m::trs({-0.5f, 1.02f, -0.1f}), kLeaf}},
      "hedge");
}

// Each tree stands on y = 0 at its origin. Kind 0 is the round tree and 1 the pine; any other
// value gives the birch, so there is no failing case.
MeshPtr treeMesh(int kind) {
  switch (kind) {
    case 0:
      return m::merge({{m::cylinder({.radius = 0.22f, .topRadius = 0.15f, .height = 2.0f, .segments = 6}),
                        m::trs({0, 1.0f, 0}), kBark},
                       {m::sphere({.radius = 1.5f, .segments = 7, .rings = 5, .flat = true}), m::trs({0, 2.9f, 0}),
                        Color::rgb(96, 160, 60)},
                       {m::sphere({.radius = 1.0f, .segments = 6, .rings = 4, .flat = true}),
                        m::trs({0.7f, 3.7f, 0.3f}), Color::rgb(112, 176, 66)},
                       {m::sphere({.radius = 0.9f, .segments = 6, .rings = 4, .flat = true}),
                        m::trs({-0.6f, 3.4f, -0.4f}), Color::rgb(84, 146, 56)}},
                      "tree");
    case 1:
      return m::merge(
          {{m::cylinder({.radius = 0.2f, .topRadius = 0.12f, .height = 1.4f, .segments = 6}), m::trs({0, 0.7f, 0}),
            kBark},
           {m::cone({.radius = 1.6f, .height = 2.4f, .segments = 7}), m::trs({0, 2.2f, 0}), Color::rgb(58, 118, 70)},
           {m::cone({.radius = 1.25f, .height = 2.0f, .segments = 7}), m::trs({0, 3.4f, 0}, {0, 20, 0}),
            Color::rgb(68, 134, 76)},
           {m::cone({.radius = 0.85f, .height = 1.6f, .segments = 7}), m::trs({0, 4.5f, 0}, {0, 40, 0}),
            Color::rgb(80, 148, 82)}},
          "pine");
    default:
      return m::merge({{m::cylinder({.radius = 0.15f, .topRadius = 0.1f, .height = 3.0f, .segments = 6}),
                        m::trs({0, 1.5f, 0}), Color::rgb(232, 226, 214)},
                       {m::box({.size = {0.16f, 0.06f, 0.02f}}), m::trs({0, 1.0f, -0.15f}), Color::rgb(60, 60, 60)},
                       {m::sphere({.radius = 1.1f, .segments = 6, .rings = 4, .flat = true}),
                        m::trs({0, 3.3f, 0}, {0, 0, 0}, {1, 1.3f, 1}), Color::rgb(176, 196, 76)},
                       {m::sphere({.radius = 0.7f, .segments = 6, .rings = 4, .flat = true}),
                        m::trs({0.4f, 4.2f, 0.2f}), Color::rgb(196, 206, 90)}},
                      "birch");
  }
}

// Meshes used by many props, built once and then handed out by pointer. The default member
// initialisers run first, in declaration order; the constructor body then fills houses.
struct Shared {
  MeshPtr houses[3];
  MeshPtr wall = stoneWallSegment();
  MeshPtr hedge = hedgeSegment();
  MeshPtr trees[3] = {treeMesh(0), treeMesh(1), treeMesh(2)};
  // Radius 1, so the scale given at placement is directly the rock's half size in metres.
  MeshPtr rock = m::sphere({.radius = 1, .segments = 7, .rings = 4, .flat = true, .color = kStone});
  MeshPtr bush = m::merge(
      {{m::sphere({.radius = 0.7f, .segments = 7, .rings = 4, .flat = true}),
        m::trs({0, 0.35f, 0}, {0, 0, 0}, {1, 0.8f, 1}), kLeafDark},
       {m::sphere({.radius = 0.45f, .segments = 6, .rings = 4, .flat = true}), m::trs({0.4f, 0.55f, 0.1f}), kLeaf}},
      "bush");
  MeshPtr tuft = m::merge(
      {{m::cone({.radius = 0.08f, .height = 0.45f, .segments = 3}), m::trs({0, 0.22f, 0}, {8, 0, 0}), kLeafLight},
       {m::cone({.radius = 0.07f, .height = 0.35f, .segments = 3}), m::trs({0.09f, 0.17f, 0.02f}, {-5, 30, 12}), kLeaf},
       {m::cone({.radius = 0.07f, .height = 0.4f, .segments = 3}), m::trs({-0.08f, 0.2f, -0.03f}, {6, 60, -10}),
        kGrassDark}},
      "tuft");
  MeshPtr flowers = m::merge(
      {{m::sphere({.radius = 0.07f, .segments = 5, .rings = 3, .flat = true}), m::trs({0, 0.25f, 0}), kYellow},
       {m::sphere({.radius = 0.07f, .segments = 5, .rings = 3, .flat = true}), m::trs({0.2f, 0.2f, 0.1f}), kWhite},
       {m::sphere({.radius = 0.07f, .segments = 5, .rings = 3, .flat = true}), m::trs({-0.15f, 0.22f, 0.15f}),
        Color::rgb(230, 110, 170)},
       {m::cylinder({.radius = 0.02f, .height = 0.25f, .segments = 3}), m::trs({0, 0.12f, 0}), kLeaf}},
      "wildflowers");
  Shared() {
    for (int i = 0; i < 3; ++i) houses[i] = houseMesh(kStyles[i]);
  }
};

// The static is built on the first call, so the cost of building these meshes falls on whichever
// builder runs first. It then lasts until the program exits.
Shared& shared() {
  static Shared s;
  return s;
}

/// Walls (stone or hedge) along a → b, in 2 m segments, leaving out a gap of `gap` metres round
/// the middle when gap > 0.
void wallRun(Context& c, eng::GameObject& parent, Vec2 a, Vec2 b, bool hedge, float gap) {
  // Vec2 holds ground coordinates, so its y is world or plot Z. The ends must differ, because the
  // midpoint below divides by len.
  const Vec2 d = b - a;
  const float len = glm::length(d);
  // Rounds to the nearest whole number of pieces and stretches them to fit. A 13 m side gives 7
  // pieces of 1.857 m, each scaled by 0.929 along X. The minimum of 1 keeps a very short run from
  // dividing by zero.
  const int n = std::max(1, static_cast<int>(std::round(len / 2)));
  const float seg = len / n;
  // atan2(x, z) is the angle measured from the Z axis; the extra 90 degrees lays the piece, which
  // is modelled along X, on the line.
  const float yaw = std::atan2(d.x, d.y) * kLayoutDegreesPerRadian + 90;
  for (int i = 0; i < n; ++i) {
    const float t0 = i * seg, t1 = t0 + seg;
    // Drops each piece that touches the gap, so the opening is at least `gap` wide and usually
    // wider. On the 13 m side with a gap of 4.4, the gap spans 4.3 to 8.7 and pieces 2, 3 and 4
    // go, leaving about 5.6 m.
    if (gap > 0 && t1 > (len - gap) * 0.5f && t0 < (len + gap) * 0.5f) continue;
    const Vec2 p = a + d * ((t0 + t1) * 0.5f / len);
    eng::GameObject& o = c.prop(hedge ? "Hedge" : "StoneWall", hedge ? shared().hedge : shared().wall,
                                onGround(p.x, p.y), yaw, {seg / 2, 1, 1}, &parent);
    // The box has the size of the unscaled 2 m piece, and its centre is at half its height so that
    // it starts at the ground.
    c.solid(o, hedge ? Vec3(2.0f, 1.2f, 0.8f) : Vec3(2.0f, 0.8f, 0.5f), {0, hedge ? 0.6f : 0.4f, 0});
  }
}

// A repeatable number in [0, 1) for decoration number i. Integer mixing, not the sine of a large
// argument: a sine there is amplified into the result, and the desktop's and the browser's maths
// libraries round it differently, which laid out two different villages.
float hash(int i) {
  // Unsigned arithmetic wraps by definition, which gives the same bits on each platform. The added
  // constant matters for i = 0, which the shifts and multiplications alone would leave at 0.
  uint32_t x = static_cast<uint32_t>(i) * 0x9E3779B9u + 0x7F4A7C15u;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216,
  // still below 1; converting all 32 bits could round up to 1.
  return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

}  // namespace

// variant chooses the style, the kind of fence and the yard tree, and must not be negative, since
// it indexes arrays through % 3. House, walls and plants are children of the plot, so they are
// laid out around its origin and turn with it.
void buildHouse(Context& c, Vec2 at, Vec2 facing, int variant) {
  const HouseStyle& s = kStyles[variant % 3];
  eng::GameObject& plot = c.group("HousePlot");
  const float yaw = yawFacing(facing);
  plot.transform().setPosition(onGround(at.x, at.y));
  plot.transform().setEulerAngles({0, yaw, 0});
  eng::GameObject& house = c.prop("House", shared().houses[variant % 3], Vec3(0), 0, Vec3(1), &plot);
  const float roofH = s.gable ? s.size.z * 0.55f : s.size.x * 0.42f;
  // The box covers the walls and 60% of the roof height: 3.2 + 2.52 * 0.6 = 4.71 for style 0,
  // centred at half that. The peak stays outside it.
  c.solid(house, {s.size.x, s.size.y + roofH * 0.6f, s.size.z}, {0, (s.size.y + roofH * 0.6f) * 0.5f, 0});
  // The plot: wide at the front for a yard, walls (or hedges) round it, a gate gap at the front.
  const float hw = s.size.x * 0.5f + 3.5f, back = s.size.z * 0.5f + 2.5f, front = -(s.size.z * 0.5f + 6);
  const bool hedge = variant % 3 == 1;
  // Order matters: the first edge is the front one, and the loop opens the gate only at i == 0.
  // For style 0 the corners lie at x = ±6.5, z = -8.5 and z = 5.
  std::vector<Vec2> corners{{-hw, front}, {hw, front}, {hw, back}, {-hw, back}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % 4];
    wallRun(c, plot, a, b, hedge, i == 0 ? 4.4f : 0);  // a gate a goat walks through without aiming
  }
  // A tree and some bushes in the yard.
  c.prop("Tree", shared().trees[variant % 2 ? 2 : 0], {-hw + 1.8f, 0, back - 1.5f}, variant * 40.0f, Vec3(0.8f), &plot);
  c.prop("Bush", shared().bush, {s.size.x * 0.5f + 1.2f, 0, -s.size.z * 0.5f - 0.6f}, 30, Vec3(0.9f), &plot);
  c.prop("Bush", shared().bush, {-s.size.x * 0.5f - 1.2f, 0, -s.size.z * 0.5f - 0.6f}, 70, Vec3(0.8f), &plot);
}

// Laid out like a house, with the front at -Z, but the mesh is merged anew on each call instead of
// coming from Shared.
void buildBarn(Context& c, Vec2 at, Vec2 facing) {
  eng::GameObject& plot = c.group("Barn");
  plot.transform().setPosition(onGround(at.x, at.y));
  plot.transform().setEulerAngles({0, yawFacing(facing), 0});
  const Color red = Color::rgb(178, 62, 48);
  const float W = 9, H = 4.5f, D = 7;
  // The door's layers step outwards, with front faces 0.08, 0.11 and 0.14 from the wall for frame,
  // panel and braces, so none shares a plane with another and flickers.
  std::vector<m::Part> p{part({0, H * 0.5f, 0}, {W, H, D}, red),
                         part({0, 1.7f, -D * 0.5f - 0.04f}, {3.4f, 3.4f, 0.08f}, kWhite),
                         part({0, 1.7f, -D * 0.5f - 0.08f}, {3.0f, 3.0f, 0.06f}, shade(red, 0.8f)),
                         part({0, 1.7f, -D * 0.5f - 0.12f}, {4.1f, 0.14f, 0.04f}, kWhite, {0, 0, 45}),
                         part({0, 1.7f, -D * 0.5f - 0.12f}, {4.1f, 0.14f, 0.04f}, kWhite, {0, 0, -45}),
                         part({0, H + 1.6f, -D * 0.5f - 0.04f}, {1.2f, 1.0f, 0.08f}, kWhite),
                         {prism(D + 0.8f, 3.4f, W + 0.6f, Color::rgb(110, 90, 80)), m::trs({0, H, 0}, {0, 90, 0}), {}},
                         {prism(D - 0.1f, 3.2f, W - 0.2f, red), m::trs({0, H - 0.01f, 0}, {0, 90, 0}), {}}};
  // The prism runs along X; turned, its gable faces the front.
  eng::GameObject& barn = c.prop("BarnHouse", m::merge(p, "barn"), Vec3(0), 0, Vec3(1), &plot);
  // The box stops at 6.5 m, while the roof ridge is at 4.5 + 3.4 = 7.9 m.
  c.solid(barn, {W, H + 2, D}, {0, (H + 2) * 0.5f, 0});
}

void buildPlaza(Context& c) {
  eng::GameObject& plaza = c.group("Plaza");
  // Three discs of shrinking radius, each raised 0.005 over the one before. Without those steps
  // their top faces would coincide and flicker.
  std::vector<m::Part> p{{m::cylinder({.radius = 9.5f, .height = 0.08f, .segments = 28}), m::trs({0, 0.07f, 0}),
                          Color::rgb(206, 196, 176)},
                         {m::cylinder({.radius = 6.5f, .height = 0.08f, .segments = 24}), m::trs({0, 0.075f, 0}),
                          Color::rgb(186, 176, 160)},
                         {m::cylinder({.radius = 3.8f, .height = 0.08f, .segments = 20}), m::trs({0, 0.08f, 0}),
                          Color::rgb(214, 204, 184)}};
  c.prop("Paving", m::merge(p, "paving"), Vec3(0), 0, Vec3(1), &plaza).getComponent<eng::MeshRenderer>()->castShadows =
      false;
  // The well: a stone ring, two posts, a little roof and a bucket on its rope.
  const MeshPtr well = m::merge(
      {{m::cylinder({.radius = 1.2f, .height = 0.9f, .segments = 12}), m::trs({0, 0.45f, 0}), kStone},
       {m::cylinder({.radius = 1.0f, .height = 0.92f, .segments = 12}), m::trs({0, 0.47f, 0}), Color::rgb(40, 60, 80)},
       {m::cylinder({.radius = 1.3f, .height = 0.12f, .segments = 12}), m::trs({0, 0.92f, 0}), kStoneDark},
       part({-1.1f, 1.5f, 0}, {0.14f, 1.4f, 0.14f}, kWoodDark),
       part({1.1f, 1.5f, 0}, {0.14f, 1.4f, 0.14f}, kWoodDark),
       part({0, 2.0f, 0}, {2.4f, 0.1f, 0.1f}, kWoodDark),
       {prism(2.8f, 0.8f, 1.8f, Color::rgb(196, 78, 58)), m::trs({0, 2.2f, 0}), {}},
       part({0, 1.6f, 0}, {0.02f, 0.8f, 0.02f}, kWoodLight),
       {m::cylinder({.radius = 0.15f, .topRadius = 0.18f, .height = 0.25f, .segments = 8}), m::trs({0, 1.1f, 0}),
        kWood}},
      "well");
  eng::GameObject& w = c.prop("Well", well, {0, 0.08f, 0}, 0, Vec3(1), &plaza);
  // The box is as wide as the rim's diameter, 2 * 1.3, and 2 m high, so it takes in the posts but
  // not the little roof.
  c.solid(w, {2.6f, 2.0f, 2.6f}, {0, 1.0f, 0});
  // Benches round the square.
  const MeshPtr bench = m::merge(
      {part({0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, kWood), part({-0.7f, 0.22f, 0}, {0.1f, 0.44f, 0.4f}, kWoodDark),
       part({0.7f, 0.22f, 0}, {0.1f, 0.44f, 0.4f}, kWoodDark), part({0, 0.8f, 0.22f}, {1.8f, 0.3f, 0.06f}, kWood)},
      "bench");
  for (int i = 0; i < 4; ++i) {
    // Puts the benches at 45, 135, 225 and 315 degrees, about 5.5 m along each axis. That keeps
    // them on the outer ring of paving and off the lines x = 0 and z = 0.
    const float a = (i * 90 + 45) / kLayoutDegreesPerRadian;
    const Vec2 at{std::cos(a) * 7.8f, std::sin(a) * 7.8f};
    eng::GameObject& b = c.prop("Bench", bench, {at.x, 0.08f, at.y}, yawFacing(-at) + 180, Vec3(1), &plaza);
    c.solid(b, {1.8f, 0.9f, 0.5f}, {0, 0.45f, 0});
  }
}

void buildFields(Context& c) {
  // Tilled soil under the crops: dark furrows in rows.
  const struct {
    Vec2 at;
    Vec2 size;
    float yaw;
  } fields[] = {{{46, 34.3f}, {15, 6.5f}, 0}, {{35.5f, -24.5f}, {11, 15}, 0}, {{60, 42.5f}, {9, 8}, 0},
                {{-46, -30}, {5, 4}, 20},     {{-62, 30}, {5, 4}, 0},         {{26, 58}, {5, 4}, 30}};
  std::vector<m::Part> soil;
  for (const auto& f : fields) {
    // Places and turns the whole field; the bed and furrows are then given in field coordinates.
    // The height is a fixed 0.035 rather than one from onGround, so fields belong on level ground
    // near height 0.
    const eng::Mat4 base = m::trs({f.at.x, 0.035f, f.at.y}, {0, f.yaw, 0});
    soil.push_back({unitBox(), base * m::trs(Vec3(0), Vec3(0), {f.size.x, 0.05f, f.size.y}), Color::rgb(140, 104, 70)});
    // Truncates, so rows stay inside the bed: 6.5 / 0.9 gives 7 rows, covering 6.3 m and leaving
    // 0.2 m bare at the far edge.
    const int rows = static_cast<int>(f.size.y / 0.9f);
    for (int r = 0; r < rows; ++r)
      soil.push_back(
          {unitBox(),
           base * m::trs({0, 0.03f, -f.size.y * 0.5f + 0.45f + r * 0.9f}, Vec3(0), {f.size.x - 0.3f, 0.06f, 0.35f}),
           Color::rgb(116, 84, 56)});
  }
  // All fields are merged into one object, drawn without shadows and given no collider here.
  c.prop("Fields", m::merge(soil, "fields"), Vec3(0)).getComponent<eng::MeshRenderer>()->castShadows = false;
}

void buildScenery(Context& c) {
  Shared& s = shared();
  eng::GameObject& woods = c.group("Trees");
  // A belt of trees on the hills, thinning towards the village.
  int placed = 0;
  // Many candidates are rejected, so the loop counts placed trees but also stops after 2000 tries,
  // and may end with fewer than 150. Every choice comes from hash, so changing an offset or a
  // limit moves the woods.
  for (int i = 0; placed < 150 && i < 2000; ++i) {
    // The offset 7001 is larger than the number of tries, so x and z never draw on the same hash
    // index.
    const float x = (hash(i) * 2 - 1) * 94, z = (hash(i + 7001) * 2 - 1) * 94;
    // The average of square and round distance, which makes the clearing a square with rounded
    // corners: (64, 0) measures 64, but (50, 50) only about 60.
    const float d = 0.5f * std::max(std::abs(x), std::abs(z)) + 0.5f * std::sqrt(x * x + z * z);
    // No trees inside 64, and about 40% of the candidates kept from 64 to 74, which makes the thin
    // edge of the belt.
    if (d < 64 || (d < 74 && hash(i + 33) < 0.6f)) continue;
    if (glm::distance(Vec2(x, z), kQuarryCentre) < 14 || std::abs(x) < 5 || std::abs(z) < 5) continue;
    // About 45% pines; the rest split 70 to 30, giving roughly 38% round trees and 17% birches.
    const int kind = hash(i + 99) < 0.45f ? 1 : (hash(i + 5) < 0.7f ? 0 : 2);
    const float scale = 0.85f + 0.5f * hash(i + 3);
    eng::GameObject& t = c.prop("Tree", s.trees[kind], onGround(x, z, -0.1f), hash(i + 11) * 360, Vec3(scale), &woods);
    t.setTag("Static");
    // Only a trunk-sized capsule collides; the crown has no collider of its own.
    t.addComponent<eng::CapsuleCollider>(eng::CapsuleColliderDef{.radius = 0.3f, .height = 3, .center = {0, 1.5f, 0}});
    ++placed;
  }
  // Trees placed by hand inside the village.
  const Vec2 inner[] = {{-8, -31}, {12, -13},  {-33, 8},  {-30, -6},   {33, 26},   {8, 33},    {-8, 35},  {10, -36},
                        {30, -36}, {-36, -10}, {36, 12},  {-6, 14.5f}, {24, 34},   {-34, -28}, {-40, 48}, {38, 52},
                        {-66, 36}, {-70, 4},   {66, -30}, {40, -64},   {-58, -60}, {-34, -48}, {28, 64},  {-10, 66},
                        {62, 28},  {-44, -20}, {70, -8},  {8, -72},    {-8, -78}};
  // These positions skip the distance tests above, so a new entry must be checked by hand against
  // roads, houses and fields. Kinds cycle by index, and scales run through 0.9, 0.95, 1.0 and
  // 1.05.
  for (size_t i = 0; i < std::size(inner); ++i) {
    eng::GameObject& t = c.prop("Tree", s.trees[i % 3], onGround(inner[i].x, inner[i].y, -0.05f), i * 53.0f,
                                Vec3(0.9f + 0.05f * (i % 4)), &woods);
    t.setTag("Static");
    t.addComponent<eng::CapsuleCollider>(eng::CapsuleColliderDef{.radius = 0.3f, .height = 3, .center = {0, 1.5f, 0}});
  }
  // Rocks, bushes, grass tufts and wild flowers, kept off the roads.
  eng::GameObject& small = c.group("Undergrowth");
  // True when a point is over 4 m from both axes and from the ring road's circle, clear of the
  // plaza (paving radius 9.5, limit 11), and over 12 m from the pond and quarry centres.
  auto offRoad = [](float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    return std::abs(x) > 4 && std::abs(z) > 4 && std::abs(r - kRingRoadRadius) > 4 && r > 11 &&
           glm::distance(Vec2(x, z), kPondCentre) > 12 && glm::distance(Vec2(x, z), kQuarryCentre) > 12;
  };
  // Here 40 is the number of tries, not of rocks: a rejected point is simply skipped. The bush and
  // tuft loops below work the same way.
  for (int i = 0; i < 40; ++i) {
    const float x = (hash(i + 300) * 2 - 1) * 90, z = (hash(i + 900) * 2 - 1) * 90;
    if (!offRoad(x, z) || std::sqrt(x * x + z * z) < 50) continue;  // big rocks stay out of the village
    const float k = 0.5f + hash(i + 17) * 0.9f;
    eng::GameObject& r = c.prop("Rock", s.rock, onGround(x, z, -0.1f), hash(i) * 360, {k * 1.2f, k * 0.7f, k}, &small);
    r.setTag("Static");
    // A little smaller than the mesh radius of 1, so the collider lies inside the rock's widest
    // outline.
    r.addComponent<eng::SphereCollider>(eng::SphereColliderDef{.radius = 0.8f});
  }
  for (int i = 0; i < 60; ++i) {
    const float x = (hash(i + 1300) * 2 - 1) * 80, z = (hash(i + 1900) * 2 - 1) * 80;
    if (offRoad(x, z)) c.prop("Bush", s.bush, onGround(x, z), hash(i + 5) * 360, Vec3(0.7f + hash(i) * 0.6f), &small);
  }
  for (int i = 0; i < 420; ++i) {
    const float x = (hash(i + 2300) * 2 - 1) * 88, z = (hash(i + 2900) * 2 - 1) * 88;
    if (!offRoad(x, z)) continue;
    // Every fourth index gives flowers, the rest grass. There can be hundreds of these, so they
    // cast no shadows, and they get no collider here.
    c.prop(i % 4 ? "GrassTuft" : "Flowers", i % 4 ? s.tuft : s.flowers, onGround(x, z), hash(i + 8) * 360,
           Vec3(0.9f + hash(i + 2) * 0.8f), &small)
        .getComponent<eng::MeshRenderer>()
        ->castShadows = false;
  }
}

}  // namespace content::village
