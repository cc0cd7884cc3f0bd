// The ground (a height field drawn and collided alike), the dirt roads, the pond and the quarry pit.
#include <algorithm>
#include <cmath>

#include "content/village/VillageParts.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content::village {

namespace {

namespace m = eng::meshes;
using namespace palette;

// The drawn mesh and the collider both use this count, which keeps their vertices together. It
// gives cells of 200 / 128 = 1.5625 m, so the quarry's 4 m wide slope is spanned by only two or
// three cells; a coarser grid would blur it.
constexpr int kCells = 128;

// The edges may be given in falling order, since both differences then change sign:
// smoothstep(-0.05, -0.6, -0.6) is 1, and groundColour relies on that. Equal edges would divide by
// zero.
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float hills(float x, float z) {
  // The mean of the square and the round distance from the origin, so the rim of hills follows a
  // square with softened corners. On an axis it equals the plain distance: (70, 0) is still flat
  // and (98, 0) has full height.
  const float d = 0.5f * std::max(std::abs(x), std::abs(z)) + 0.5f * std::sqrt(x * x + z * z);
  const float s = smoothstep(70, 98, d);
  // The three waves add at most 4 + 3 + 2 = 9 either way, so the bracket stays between 1 and 19
  // and the hills never dip below zero. Squaring s makes the first metres of the climb gentler.
  return s * s * (10 + 4 * std::sin(x * 0.045f + 1) + 3 * std::cos(z * 0.06f) + 2 * std::sin((x + z) * 0.11f));
}

float pondDepth(float x, float z) {
  const float d = glm::distance(Vec2(x, z), kPondCentre);
  return 1.8f * (1 - smoothstep(2, 12, d));
}

// The floor is flat out to 3.5 m and the slope ends at 7.5 m. The rope fence at 9.8 m depends on
// this, as it must stand beyond the slope; widen the pit and the fence radius in buildQuarry has
// to grow too.
float quarryDepth(float x, float z) {
  const float d = glm::distance(Vec2(x, z), kQuarryCentre);
  return kQuarryDepth * (1 - smoothstep(3.5f, 7.5f, d));
}

// The weights sum to 1, so the result stays within -1 and 1 and the brightness factor in
// groundColour within 0.89 and 1.01.
float noise(float x, float z) {
  return std::sin(x * 0.37f + z * 0.11f) * 0.5f + std::sin(z * 0.29f - x * 0.17f) * 0.3f +
         std::sin((x + z) * 1.3f) * 0.2f;
}

Color groundColour(Vec3 p, Vec3 n) {
  const float k = 0.95f + 0.06f * noise(p.x, p.z);
  Color c = shade(mix(kGrass, kGrassDark, std::clamp(p.y / 14.0f, 0.0f, 1.0f)), k);
  // The height test alone would also paint the quarry, so each hollow is first picked out by
  // distance, with a radius a little larger than its bowl. Sand then fades in from 0.05 m below
  // zero and is complete at 0.6 m.
  if (glm::distance(Vec2(p.x, p.z), kPondCentre) < 12.5f)
    c = mix(c, Color::rgb(214, 196, 150), smoothstep(-0.05f, -0.6f, p.y));
  if (glm::distance(Vec2(p.x, p.z), kQuarryCentre) < 8.5f)
    c = mix(c, Color::rgb(150, 128, 104), smoothstep(-0.2f, -2.0f, p.y));
  // Applied last so that it tints grass, sand and quarry earth alike. A normal with y under 0.7
  // means a slope steeper than about 45 degrees.
  if (n.y < 0.7f) c = mix(c, Color::rgb(150, 140, 120), 0.4f);
  return c;
}

/// A strip of dirt along a polyline: one box per segment and a disc at each joint.
void addStrip(std::vector<m::Part>& parts, const std::vector<Vec2>& pts, float width, float y, Color colour,
              bool closed) {
  const MeshPtr box = m::box({.size = Vec3(1)});
  const MeshPtr disc = m::cylinder({.radius = 0.5f, .height = 1, .segments = 10});
  const size_t n = pts.size();
  // An open line of n points has n - 1 segments and a closed one n, the last joining back to point
  // 0 through the modulo. Adding 1 on the left, rather than subtracting it from the unsigned n,
  // keeps an empty list from wrapping round.
  for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % n];
    const Vec2 d = b - a;
    const float len = glm::length(d);
    // Coincident points have no direction to take a yaw from; the discs below still cover the
    // spot.
    if (len < 1e-3f) continue;
    // Yaw is measured from +Z, hence x before z in atan2. The box is scaled to len along its Z
    // axis, so this lays it along the segment.
    const float yaw = std::atan2(d.x, d.y) * kLayoutDegreesPerRadian;
    const Vec2 mid = (a + b) * 0.5f;
    parts.push_back({box, m::trs({mid.x, y, mid.y}, {0, yaw, 0}, {width, 0.06f, len}), colour});
  }
  // The disc has a diameter of 1, so scaling by width makes it exactly as wide as the strip. It
  // fills the wedge left open on the outside of a bend and rounds off the ends.
  for (const Vec2& p : pts) parts.push_back({disc, m::trs({p.x, y, p.y}, Vec3(0), {width, 0.06f, width}), colour});
}

// The first point is not repeated at the end, so the strip has to be drawn as closed. With 48
// segments at radius 42 each chord is about 5.5 m long.
std::vector<Vec2> ring(float radius, int segments, Vec2 centre = Vec2(0)) {
  std::vector<Vec2> pts;
  for (int i = 0; i < segments; ++i) {
    const float a = i * 6.2831853f / segments;
    pts.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radius);
  }
  return pts;
}

}  // namespace

// The single source of height: the mesh, the collider and onGround all call it, so a change to the
// terrain's shape belongs here or in the three functions it sums.
float groundHeight(float x, float z) { return hills(x, z) - pondDepth(x, z) - quarryDepth(x, z); }

void buildGround(Context& c) {
  const MeshPtr mesh = m::terrain({.size = {2 * kHalfSize, 2 * kHalfSize},
                                   .cellsX = kCells,
                                   .cellsZ = kCells,
                                   .height = groundHeight,
                                   .color = groundColour,
                                   .flat = true});
  eng::GameObject& ground = c.prop("Ground", mesh, Vec3(0));
  ground.getComponent<eng::MeshRenderer>()->castShadows = false;
  ground.setTag("ground");

  // The collider samples the same heights at the same vertices.
  eng::TerrainColliderDef def{.columns = kCells + 1, .rows = kCells + 1, .cellSize = Vec2(2 * kHalfSize / kCells)};
  def.heights.resize(static_cast<size_t>(def.columns) * def.rows);
  // Rows step along Z and columns along X. The last column lands on -100 + 128 × 1.5625 = 100, the
  // far edge of the mesh.
  for (int r = 0; r < def.rows; ++r)
    for (int col = 0; col < def.columns; ++col)
      def.heights[static_cast<size_t>(r) * def.columns + col] =
          groundHeight(-kHalfSize + col * def.cellSize.x, -kHalfSize + r * def.cellSize.y);
  // The collider gets its own child object because its samples run from a corner, while the mesh
  // is centred on the origin. Both carry the "ground" tag, so a test on either object finds it.
  eng::GameObject& field = c.e.createObject("GroundCollider", &ground);
  field.setTag("ground");
  field.transform().setPosition({-kHalfSize, 0, -kHalfSize});
  field.addComponent<eng::TerrainCollider>(std::move(def));

  // Invisible walls just inside the edge keep the goat in the world.
  buildBoundary(c, Vec2(-kWallLine), Vec2(kWallLine));
}

void buildRoads(Context& c) {
  std::vector<m::Part> verge, lane;
  // 29.7 is 42 × cos 45°, so the farm and meadow lanes start on the ring road; changing
  // kRingRoadRadius means moving these points. The last road's end, (-48, 12), is written out
  // again in buildPond to aim the jetty.
  const std::vector<std::vector<Vec2>> roads = {
      {{0, -90}, {0, 90}},
      {{-88, 0}, {88, 0}},
      {{29.7f, 29.7f}, {42, 40}, {52, 48}},        // lane to the farm
      {{-29.7f, -29.7f}, {-40, -38}, {-46, -42}},  // lane to the meadow
      {{-30, -36}, {-24, -46}, {-16, -56}},        // to the bonfire
      {{-44, 0}, {-46, 8}, {-48, 12}},             // to the pond's jetty
  };
  for (const auto& r : roads) {
    // Each strip is 0.06 thick and centred on its y, so the verge's top is at 0.06 and the lane's
    // at 0.08. The 2 cm step keeps the two from flickering where they overlap.
    addStrip(verge, r, 5.2f, 0.03f, kDirtDark, false);
    addStrip(lane, r, 3.8f, 0.05f, kDirt, false);
  }
  const std::vector<Vec2> ringRoad = ring(kRingRoadRadius, 48);
  addStrip(verge, ringRoad, 4.6f, 0.03f, kDirtDark, true);
  addStrip(lane, ringRoad, 3.4f, 0.05f, kDirt, true);
  eng::GameObject& o = c.group("Roads");
  c.prop("RoadVerge", m::mergeRebuildable(std::move(verge), "roadverge"), Vec3(0), 0, Vec3(1), &o)
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;
  c.prop("RoadLane", m::mergeRebuildable(std::move(lane), "roadlane"), Vec3(0), 0, Vec3(1), &o)
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;
}

void buildPond(Context& c) {
  eng::GameObject& pond = c.e.createObject("Pond", &c.root);
  pond.setTag("Water");
  pond.transform().setPosition({kPondCentre.x, 0, kPondCentre.y});
  // The water's body: touching it below the surface is falling in.
  const MeshPtr volume = m::cylinder({.radius = kPondWaterRadius - 0.6f, .height = 1.8f, .segments = 16});
  std::vector<Vec3> hull = hullPoints(volume);
  // The cylinder is centred on its origin, so this moves it to span -2.0 to -0.2. That reaches
  // below the deepest bed at -1.8 and stays under the jetty deck, whose underside is at 0.29.
  for (Vec3& p : hull) p.y += kPondWaterLevel + 0.15f - 0.9f;
  pond.addComponent<eng::MeshCollider>(
      eng::MeshColliderDef{.vertices = hull, .convex = true, .material = {.isTrigger = true}});

  const MeshPtr surface = m::cylinder({.radius = kPondWaterRadius, .height = 0.02f, .segments = 28, .color = kWater});
  c.prop("WaterSurface", surface, {0, kPondWaterLevel, 0}, 0, Vec3(1), &pond, c.water)
      .getComponent<eng::MeshRenderer>()
      ->castShadows = false;
  // Lily pads, reeds and stones round the shore.
  const MeshPtr pad = m::cylinder({.radius = 0.45f, .height = 0.02f, .segments = 7, .color = Color::rgb(70, 150, 70)});
  for (int i = 0; i < 7; ++i) {
    const float a = i * 2.3f, r = 2 + (i % 3) * 2.2f;
    c.prop("LilyPad", pad, {std::cos(a) * r, kPondWaterLevel + 0.02f, std::sin(a) * r}, i * 50.0f,
           Vec3(0.7f + 0.1f * (i % 3)), &pond);
  }
  const MeshPtr reeds = m::merge(
      {{m::cylinder({.radius = 0.03f, .height = 1.3f, .segments = 4}), m::trs({0, 0.65f, 0}, {5, 0, 0}), kLeafDark},
       {m::cylinder({.radius = 0.03f, .height = 1.0f, .segments = 4}), m::trs({0.12f, 0.5f, 0.05f}, {-8, 0, 6}), kLeaf},
       {m::cylinder({.radius = 0.03f, .height = 1.5f, .segments = 4}), m::trs({-0.1f, 0.75f, 0.08f}, {4, 0, -7}),
        kLeafDark},
       {m::capsule({.radius = 0.05f, .height = 0.3f, .segments = 5, .capRings = 2}), m::trs({0, 1.25f, 0}), kBark}},
      "reeds");
  const MeshPtr stone = m::sphere({.radius = 0.6f, .segments = 6, .rings = 4, .flat = true, .color = kStone});
  for (int i = 0; i < 22; ++i) {
    const float a = i * 0.2856f + 0.1f * std::sin(i * 3.7f);
    if (a > 4.1f && a < 5.0f) continue;  // the jetty's side
    const float r = kPondWaterRadius + 0.4f + 0.5f * std::sin(i * 1.7f);
    // onGround returns world coordinates, but the piece is a child of the pond. Taking off x and z
    // alone is enough because the pond object sits at height 0.
    const Vec3 p = onGround(kPondCentre.x + std::cos(a) * r, kPondCentre.y + std::sin(a) * r) -
                   Vec3(kPondCentre.x, 0, kPondCentre.y);
    if (i % 3 == 0)
      c.prop("Rock", stone, p + Vec3(0, 0.05f, 0), i * 40.0f, Vec3(0.8f, 0.45f, 0.7f), &pond);
    else
      c.prop("Reeds", reeds, p - Vec3(std::cos(a), 0, std::sin(a)) * 0.6f, i * 77.0f, Vec3(1), &pond);
  }
  // A little jetty out over the water, from the pond road's end; it stands above the water's body.
  const float ja = std::atan2(12 - kPondCentre.y, -48 - kPondCentre.x);
  const Vec2 dir{std::cos(ja), std::sin(ja)};
  eng::GameObject& jetty = c.group("Jetty", &pond);
  const Vec2 start = dir * (kPondWaterRadius + 1.5f);
  jetty.transform().setLocalPosition({start.x, 0, start.y});
  jetty.transform().setEulerAngles({0, yawFacing(dir), 0});
  const MeshPtr deck = planks({2.0f, 0.12f, 6.5f}, kWood, 6);
  eng::GameObject& d = c.prop("JettyDeck", deck, {0, 0.35f, 3.1f}, 0, Vec3(1), &jetty);
  c.solid(d, {2.0f, 0.12f, 6.5f});
  const MeshPtr pile = m::cylinder({.radius = 0.1f, .height = 2.4f, .segments = 6, .color = kWoodDark});
  // The piles run from -1.9 to 0.5, so they reach below the deepest part of the bed and end just
  // above the deck's top at 0.41.
  for (float z : {0.6f, 3.1f, 5.9f})
    for (float x : {-0.9f, 0.9f}) c.prop("JettyPile", pile, {x, -0.7f, z}, 0, Vec3(1), &jetty);
}

void buildQuarry(Context& c) {
  eng::GameObject& q = c.group("QuarryEdge");
  q.transform().setPosition({kQuarryCentre.x, 0, kQuarryCentre.y});
  // The fail zone at the bottom of the pit.
  eng::GameObject& fail = c.e.createObject("Quarry", &q);
  fail.setTag("LevelFailTrigger");
  // The box is 4 m high around y = -8, so it covers -10 to -6 and is entered about 3 m above the
  // pit's floor at -9.
  fail.transform().setLocalPosition({0, -kQuarryDepth + 1.0f, 0});
  fail.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {9, 4, 9}, .material = {.isTrigger = true}});

  // A rope fence round the rim with one opening facing away from the village: walking in is a choice.
  const MeshPtr post =
      m::merge({{m::cylinder({.radius = 0.08f, .height = 1.2f, .segments = 6}), m::trs({0, 0.6f, 0}), kWoodDark},
                {m::box({.size = {0.2f, 0.12f, 0.2f}}), m::trs({0, 1.2f, 0}), kRed}},
               "ropepost");
  const MeshPtr rope = m::box({.size = {1, 0.05f, 0.05f}, .color = Color::rgb(210, 180, 120)});
  const int posts = 24;
  const float r = 9.8f;
  for (int i = 0; i < posts; ++i) {
    const float a0 = i * 6.2831853f / posts, a1 = (i + 1) * 6.2831853f / posts;
    // Post 0 would stand in the middle of the opening, so it is left out together with the ropes
    // on both sides of it. The gap runs from post 23 to post 1, about 5 m wide.
    const bool gap = i == 0 || i == posts - 1;  // around +X
    const Vec2 p0 = Vec2(std::cos(a0), std::sin(a0)) * r, p1 = Vec2(std::cos(a1), std::sin(a1)) * r;
    const Vec3 g0 =
        onGround(kQuarryCentre.x + p0.x, kQuarryCentre.y + p0.y) - Vec3(kQuarryCentre.x, 0, kQuarryCentre.y);
    if (i != 0) c.solid(c.prop("RopePost", post, g0, 0, Vec3(1), &q), {0.2f, 1.2f, 0.2f}, {0, 0.6f, 0});
    if (gap) continue;
    const Vec2 mid = (p0 + p1) * 0.5f, d = p1 - p0;
    const float len = glm::length(d), yaw = std::atan2(d.x, d.y) * kLayoutDegreesPerRadian;
    for (float h : {0.55f, 1.0f}) {
      // The rope mesh is 1 m long along X, so the yaw gets another 90 degrees and the X scale
      // supplies the segment's length.
      eng::GameObject& seg = c.prop("Rope", rope, {mid.x, g0.y + h, mid.y}, yaw + 90, {len, 1, 1}, &q);
      // One collider hung from the upper rope serves both: centred 0.45 below it and 1.1 high, it
      // reaches from the base of the post to just above the rope.
      if (h > 0.9f) c.solid(seg, {1, 1.1f, 0.15f}, {0, -0.45f, 0});
    }
  }
  // Warning signs either side of the opening, and rocks down in the pit.
  const MeshPtr sign = m::merge({{m::box({.size = {0.08f, 1.4f, 0.08f}}), m::trs({0, 0.7f, 0}), kWoodDark},
                                 {m::box({.size = {0.7f, 0.5f, 0.05f}}), m::trs({0, 1.35f, 0}), kYellow},
                                 {m::box({.size = {0.5f, 0.08f, 0.06f}}), m::trs({0, 1.35f, 0}, {0, 0, 45}), kRed},
                                 {m::box({.size = {0.5f, 0.08f, 0.06f}}), m::trs({0, 1.35f, 0}, {0, 0, -45}), kRed}},
                                "warningsign");
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 p =
        onGround(kQuarryCentre.x + r + 1.2f, kQuarryCentre.y + side * 2.2f) - Vec3(kQuarryCentre.x, 0, kQuarryCentre.y);
    c.prop("WarningSign", sign, p, -90, Vec3(1), &q);
  }
  const MeshPtr rock = m::sphere({.radius = 0.8f, .segments = 6, .rings = 4, .flat = true, .color = kStoneDark});
  for (int i = 0; i < 6; ++i) {
    // The radii cycle through 1.2, 2.2 and 3.2, which keeps the rocks' centres on the flat floor
    // of radius 3.5.
    const float a = i * 1.1f, rr = 1.2f + (i % 3);
    c.prop("Rock", rock, {std::cos(a) * rr, -kQuarryDepth + 0.2f, std::sin(a) * rr}, i * 60.0f, Vec3(0.9f, 0.6f, 0.8f),
           &q);
  }
}

}  // namespace content::village
