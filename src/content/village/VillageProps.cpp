/*
 * Describes the village's smashable props as data and hands them to the shared prop code. Each
 * builder returns a PropDef: a list of pieces with a mesh, a pose and a collision shape, plus the
 * debris to throw and the height it comes from. Pieces are placed from the ground at y = 0
 * upwards, and stacked ones are commonly set 5 mm apart so that their colliders do not start in
 * contact. makeSpecs gathers the definitions, and library() builds them once, on first use, for
 * both public functions at the end. The meshes are merged from simple shapes, and many colliders
 * are deliberately simpler than what is drawn.
 */
#include "content/village/VillageProps.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "content/props/PropLibrary.h"
#include "content/village/VillageArt.h"

namespace content::village {

namespace {

namespace m = eng::meshes;
using namespace palette;
using eng::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
/// A coarser rounding of degrees in a radian, which the crates' diagonal battens, the banana bunch
/// and the sunflower's petals were laid out with (a crate panel's collider takes its mesh's bounds).
/// glm's value would turn and move them a little.
constexpr float kCoarseDegreesPerRadian = 57.3f;

}  // namespace

// ---- Shared shapes.

/// A crate's panels that never overlap: bottom and top span the whole box, the front and back sit
/// between them, the sides between front and back. Each panel has corner battens.
std::vector<PieceDef> cratePieces(Vec3 size, Color wood, bool openTop, int count, float t = 0.07f) {
  const float W = size.x, H = size.y, D = size.z;
  // The walls stand on the bottom and, in a closed crate, carry the lid. For a 0.8 m closed crate
  // with t = 0.07 they are 0.66 high and span 0.07 to 0.73, with the lid from 0.73 to 0.8. An open
  // crate loses just one thickness, so its walls run up to the rim.
  const float innerH = H - t - (openTop ? 0 : t);
  const float yMid = t + innerH * 0.5f;
  const Color batten = shade(wood, 0.7f);
  const MeshPtr lid = planks({W, t, D}, wood, count);
  // The corner battens are 0.02 thicker than the panel and the diagonal 0.016, so they stand out
  // 10 mm and 8 mm on each face. The unequal depths stop them flickering where they cross. The
  // diagonal's angle follows the panel's proportions, about 39.5 degrees for a 0.66 by 0.8 panel.
  const MeshPtr front = m::merge(
      {{planks({W, innerH, t}, wood, 3), eng::Mat4(1), {}},
       part({-W * 0.5f + 0.05f, 0, 0}, {0.1f, innerH, t + 0.02f}, batten),
       part({W * 0.5f - 0.05f, 0, 0}, {0.1f, innerH, t + 0.02f}, batten),
       part({0, 0, 0}, {W - 0.1f, 0.08f, t + 0.016f}, batten, {0, 0, std::atan2(innerH, W) * kCoarseDegreesPerRadian})},
      "cratefront");
  // Shortened by a thickness at each end to fit between the front and back panels; at full depth
  // the corners would overlap and the pieces would push each other apart as soon as they became
  // loose.
  const MeshPtr side = m::merge({{planks({t, innerH, D - 2 * t}, wood, 3), eng::Mat4(1), {}},
                                 part({0, innerH * 0.5f - 0.04f, 0}, {t + 0.02f, 0.08f, D - 2 * t}, batten),
                                 part({0, -innerH * 0.5f + 0.04f, 0}, {t + 0.02f, 0.08f, D - 2 * t}, batten)},
                                "crateside");
  std::vector<PieceDef> p;
  p.push_back({.name = "Bottom", .mesh = lid, .pos = {0, t * 0.5f, 0}});
  if (!openTop) p.push_back({.name = "Lid", .mesh = lid, .pos = {0, H - t * 0.5f, 0}});
  p.push_back({.name = "Front", .mesh = front, .pos = {0, yMid, -(D - t) * 0.5f}});
  // The same mesh as the front, given a half turn. Bottom and lid likewise share one mesh, so a
  // crate needs just three.
  p.push_back({.name = "Back", .mesh = front, .pos = {0, yMid, (D - t) * 0.5f}, .euler = {0, 180, 0}});
  p.push_back({.name = "Left", .mesh = side, .pos = {-(W - t) * 0.5f, yMid, 0}});
  p.push_back({.name = "Right", .mesh = side, .pos = {(W - t) * 0.5f, yMid, 0}});
  return p;
}

/// Fruit heaped in two layers over a w × d patch (y from 0 up).
MeshPtr heap(const MeshPtr& fruit, float fruitRadius, float w, float d, int seed, float lift = 0) {
  std::vector<m::Part> parts;
  // The counts are rounded down but never below 1, so a patch narrower than one fruit still gets
  // one. A 0.5 × 0.4 tray of apples of radius 0.075 gives 3 × 2 below and 2 × 1 above, 8 in total.
  // The watermelon crate comes out at 1 × 1, and its second layer is then empty.
  const int nx = std::max(1, static_cast<int>(w / (fruitRadius * 2))),
            nz = std::max(1, static_cast<int>(d / (fruitRadius * 2)));
  for (int layer = 0; layer < 2; ++layer)
    for (int ix = 0; ix < nx - layer; ++ix)
      for (int iz = 0; iz < nz - layer; ++iz) {
        // A repeatable offset of at most 15% of the radius, made from the indices and the seed, so
        // a heap looks the same on each run. The layer is not part of it, so the upper fruit shift
        // by the same rule as those below.
        const float jx = std::sin((ix + 1) * 12.9898f + iz * 78.233f + seed) * 0.15f * fruitRadius;
        // The upper layer starts one radius further in and has one fruit fewer each way, so its
        // fruit sit over the hollows between the lower ones.
        const float x = -w * 0.5f + fruitRadius * (1 + layer) + ix * fruitRadius * 2 + jx;
        const float z = -d * 0.5f + fruitRadius * (1 + layer) + iz * fruitRadius * 2;
        // Centres are at 1 and 2.55 radii above lift, so the heap's top is at 3.55 radii. fruitBox
        // counts on this when it allows 3.6 radii for its collider; change the two together.
        const float y = lift + fruitRadius * (1 + layer * 1.55f);
        const float k = 0.9f + 0.12f * std::sin(ix * 3.1f + iz * 1.7f + layer + seed);
        parts.push_back({fruit, m::trs({x, y, z}, {0, (ix * 47 + iz * 31) % 360 * 1.0f, 0}), Color{k, k, k, 1}});
      }
  return m::merge(parts, "heap");
}

MeshPtr apple() {
  return m::merge({{m::sphere({.radius = 0.075f, .segments = 7, .rings = 5, .flat = true}), eng::Mat4(1), kRed},
                   part({0, 0.075f, 0}, {0.015f, 0.04f, 0.015f}, kWoodDark)},
                  "apple");
}
MeshPtr mango() {
  return m::merge({{m::sphere({.radius = 0.08f, .segments = 7, .rings = 5, .flat = true}),
                    m::trs({0, 0, 0}, {0, 0, 20}, {0.8f, 1.0f, 0.8f}), Color::rgb(246, 170, 40)},
                   {m::sphere({.radius = 0.05f, .segments = 6, .rings = 4, .flat = true}), m::trs({0.02f, 0.04f, 0}),
                    Color::rgb(200, 190, 60)}},
                  "mango");
}
MeshPtr melon() {
  std::vector<m::Part> parts{{m::sphere({.radius = 1, .segments = 10, .rings = 7, .flat = true}),
                              m::trs({0, 0, 0}, {0, 0, 0}, {0.14f, 0.13f, 0.22f}), Color::rgb(70, 140, 60)}};
  // Flattened copies of the body, a few millimetres larger, so just their edges break the surface
  // as stripes. Each sheet shows on both sides, so five turned by 36 degrees give ten stripes.
  for (int i = 0; i < 5; ++i)
    parts.push_back({m::sphere({.radius = 1, .segments = 10, .rings = 7, .flat = true}),
                     m::trs({0, 0, 0}, {0, 0, i * 36.0f}, {0.143f, 0.025f, 0.223f}), Color::rgb(40, 96, 44)});
  return m::merge(parts, "melon");
}

namespace {

// ---- The kinds.

PropDef woodenBox(eOBJECT_TYPE kind, const char* field, Vec3 size, Color wood, bool openTop, int planksPerLid) {
  PropDef s{.info = {kind, field, "WoodenBox", std::max(size.x, size.z) * 0.8f + 0.3f}, .objectName = "WoodenBox"};
  // The four wooden box kinds differ only in what is passed in here: size, colour, open or closed
  // top and the number of planks. They share one tag and object name, and the field tells their
  // templates apart.
  s.pieces = cratePieces(size, wood, openTop, planksPerLid);
  s.debris = splinters(wood);
  s.debrisHeight = size.y * 0.5f;
  return s;
}

PropDef fruitBox(eOBJECT_TYPE kind, const char* field, const MeshPtr& fruit, float fruitRadius, Vec3 size, int seed) {
  PropDef s{.info = {kind, field, "FruitBox", size.x * 0.7f + 0.3f}, .objectName = "FruitBox"};
  const float t = 0.06f;
  s.pieces = cratePieces(size, kWoodLight, true, 4, t);
  // Three heaps side by side inside the crate, standing a little proud of the rim.
  const float innerW = size.x - 2 * t, innerD = size.z - 2 * t;
  // The 1 cm taken off each third leaves room between the heaps. Further down the centres are w +
  // 0.005 apart and the boxes w - 0.005 wide, which gives exactly 1 cm between neighbours.
  const float w = innerW / 3 - 0.01f;
  // Filled to the brim: the heap stands on a false bottom so the top layer shows over the rim.
  const float lift = std::max(0.0f, size.y - t - fruitRadius * 2.2f);
  // For the apple crate lift is 0.3 - 0.06 - 0.165 = 0.075, which makes top 0.06 + 0.075 + 0.27 =
  // 0.405, well over the 0.3 rim. For watermelons the subtraction goes negative, so lift is held
  // at 0 and the fruit stand on the floor of the crate.
  const float top = t + lift + fruitRadius * 3.6f;
  for (int i = 0; i < 3; ++i) {
    MeshPtr h = heap(fruit, fruitRadius, w, innerD - 0.01f, seed + i, lift);
    const float x = -innerW * 0.5f + w * (i + 0.5f) + 0.005f * (i - 1);
    // Each heap is one piece with one box rather than a body per fruit. For apples the box runs
    // from 0.07 to 0.405, so it starts 1 cm above the crate's floor and includes the empty space
    // under the raised fruit.
    s.pieces.push_back({.name = "Fruit" + std::to_string(i),
                        .mesh = h,
                        .pos = {x, t + 0.005f, 0},
                        .size = {w - 0.005f, top - t - 0.01f, innerD - 0.02f},
                        .center = {0, (top - t) * 0.5f, 0}});
  }
  // The radius stands in for the kind of fruit: watermelons at 0.15 give the red puff, apples and
  // mangoes at under 0.1 the orange one. A new fruit gets its colour by the same test.
  s.debris = puff(fruitRadius > 0.1f ? Color::rgb(230, 80, 70) : Color::rgb(240, 150, 60));
  s.debrisHeight = size.y;
  return s;
}

PropDef fruitShop() {
  // The field here is "mp_FruitBox", although the tag is "FruitShop". The fruit crates use
  // "mp_AppleBox", "mp_WaterMelonBox" and "mp_MangoBox", so the names do not collide.
  PropDef s{.info = {eOBJECT_TYPE::FRUIT_SHOP, "mp_FruitBox", "FruitShop", 1.9f}, .objectName = "FruitShop"};
  const MeshPtr counter = m::merge({{planks({2.2f, 0.9f, 0.9f}, kWood, 5), m::trs({0, 0, 0}), {}},
                                    part({0, 0.48f, 0}, {2.3f, 0.06f, 1.0f}, kWoodLight),
                                    part({0, -0.1f, -0.455f}, {2.0f, 0.5f, 0.02f}, Color::rgb(70, 130, 170)),
                                    part({0, -0.1f, -0.47f}, {1.7f, 0.08f, 0.02f}, kCream)},
                                   "counter");
  // The box is raised by 0.03 to take in the overhanging top board. It spans 0 to 0.96, and the
  // trays stand at 0.965.
  s.pieces.push_back(
      {.name = "Counter", .mesh = counter, .pos = {0, 0.45f, 0}, .size = {2.3f, 0.96f, 1.0f}, .center = {0, 0.03f, 0}});
  const MeshPtr post = m::merge({part({0, 0, 0}, {0.1f, 2.3f, 0.1f}, kWoodDark)}, "post");
  int n = 0;
  // The posts' inner faces are at 1.16 and the counter's box ends at 1.15, so they do not touch.
  // The posts end at 2.3, and the roof's box begins at 2.305.
  for (float x : {-1.21f, 1.21f})
    for (float z : {-0.55f, 0.55f})
      s.pieces.push_back({.name = "Post" + std::to_string(n++), .mesh = post, .pos = {x, 1.15f, z}});
  std::vector<m::Part> roof;
  // Nine stripes of 0.3 m, centred from -1.2 to 1.2, make up the 2.7 m width given to the roof's
  // collider. The two hanging strips per stripe are drawn but left out of the collider.
  for (int i = 0; i < 9; ++i) {
    const Color c = i % 2 ? kCream : Color::rgb(214, 64, 56);
    roof.push_back(part({-1.2f + i * 0.3f, 0, 0}, {0.3f, 0.08f, 1.6f}, c));
    roof.push_back(part({-1.2f + i * 0.3f, -0.12f, -0.81f}, {0.3f, 0.22f, 0.03f}, c));
    roof.push_back(part({-1.2f + i * 0.3f, -0.12f, 0.81f}, {0.3f, 0.22f, 0.03f}, c));
  }
  s.pieces.push_back(
      {.name = "Roof", .mesh = m::merge(roof, "awning"), .pos = {0, 2.355f, 0}, .size = {2.7f, 0.1f, 1.6f}});
  const MeshPtr trays[] = {heap(apple(), 0.075f, 0.5f, 0.4f, 1), heap(mango(), 0.08f, 0.5f, 0.4f, 2),
                           heap(m::sphere({.radius = 0.08f, .segments = 7, .rings = 5, .flat = true, .color = kOrange}),
                                0.08f, 0.5f, 0.4f, 3)};
  for (int i = 0; i < 3; ++i) {
    // Tray and fruit are merged into one piece, so a tray flies off with its load. The fruit are
    // raised by 0.03 to rest inside the board instead of on its underside.
    const MeshPtr tray = m::merge(
        {{trays[i], m::trs({0, 0.03f, 0}), {}}, part({0, 0.04f, 0}, {0.58f, 0.08f, 0.48f}, kWoodLight)}, "tray");
    s.pieces.push_back({.name = "Tray" + std::to_string(i),
                        .mesh = tray,
                        .pos = {-0.72f + i * 0.72f, 0.965f, -0.1f},
                        .size = {0.58f, 0.26f, 0.48f},
                        .center = {0, 0.13f, 0}});
  }
  s.debris = splinters(kWoodLight);
  s.debrisHeight = 1.2f;
  return s;
}

MeshPtr wheelMesh(float r, float width) {
  // The wheel lies flat, with its axle along Y. The iron disc is slightly larger but only 70% as
  // wide, so it shows as a tyre round the wooden rim. Three bars through the centre, 60 degrees
  // apart, make six spokes.
  std::vector<m::Part> parts{
      {cylinderY(r, width, kWood, 12), eng::Mat4(1), {}},
      {cylinderY(r + 0.015f, width * 0.7f, kIron, 12), eng::Mat4(1), {}},
      {cylinderY(0.08f, width + 0.06f, kWoodDark, 8), eng::Mat4(1), {}},
  };
  for (int i = 0; i < 3; ++i)
    parts.push_back(part({0, 0, 0}, {r * 1.8f, width + 0.02f, 0.05f}, kWoodDark, {0, i * 60.0f, 0}));
  return m::merge(parts, "wheel");
}

PropDef cart() {
  PropDef s{.info = {eOBJECT_TYPE::CART, "mp_Cart", "Cart", 1.6f}, .objectName = "Cart"};
  // The bed spans 0.5 to 0.6 in height, and the side and end boards start at 0.605, so the box
  // they form rests just above it.
  s.pieces.push_back({.name = "Bed", .mesh = planks({1.4f, 0.1f, 0.9f}, kWood, 5), .pos = {0, 0.55f, 0}});
  const MeshPtr side = planks({1.4f, 0.3f, 0.06f}, kWoodLight, 2);
  s.pieces.push_back({.name = "SideL", .mesh = side, .pos = {0, 0.755f, -0.48f}});
  s.pieces.push_back({.name = "SideR", .mesh = side, .pos = {0, 0.755f, 0.48f}});
  const MeshPtr end = planks({0.06f, 0.3f, 0.9f}, kWoodLight, 2);
  s.pieces.push_back({.name = "EndF", .mesh = end, .pos = {0.73f, 0.755f, 0}});
  s.pieces.push_back({.name = "EndB", .mesh = end, .pos = {-0.73f, 0.755f, 0}});
  const MeshPtr wheel = wheelMesh(0.35f, 0.08f);
  // The collision hull comes from a plain ten-sided cylinder without the tyre, hub or spokes,
  // which keeps its points few. It has the same axis as the drawn wheel, so one euler turn fits
  // both.
  const std::vector<Vec3> hull = hullPoints(cylinderY(0.35f, 0.08f, kWood, 10));
  // The quarter turn about X brings the axle from Y to Z, across the cart. These two pieces carry
  // their own tag, "Wheel", so a hit on one can be told from a hit on the rest of the cart.
  for (float z : {-0.58f, 0.58f})
    s.pieces.push_back({.name = z < 0 ? "WheelL" : "WheelR",
                        .mesh = wheel,
                        .pos = {-0.1f, 0.35f, z},
                        .euler = {90, 0, 0},
                        .shape = PieceDef::Hull,
                        .hull = hull,
                        .tag = "Wheel"});
  const MeshPtr handles = m::merge(
      {part({0, 0, -0.35f}, {0.9f, 0.06f, 0.06f}, kWoodDark), part({0, 0, 0.35f}, {0.9f, 0.06f, 0.06f}, kWoodDark),
       part({0.42f, 0, 0}, {0.06f, 0.06f, 0.76f}, kWoodDark), part({0.3f, -0.27f, 0}, {0.06f, 0.5f, 0.06f}, kWoodDark)},
      "handles");
  // The bars are 0.9 long, so they begin at 1.215 - 0.45 = 0.765, which is 5 mm beyond the front
  // board's face at 0.76. The short leg under them reaches down to 0.03 above the ground.
  s.pieces.push_back({.name = "Handles", .mesh = handles, .pos = {1.215f, 0.55f, 0}});
  std::vector<m::Part> load;
  load.reserve(3);
  for (int i = 0; i < 3; ++i)
    load.push_back({m::sphere({.radius = 0.22f, .segments = 8, .rings = 5, .flat = true}),
                    m::trs({-0.4f + i * 0.4f, 0.12f, (i % 2 ? 0.1f : -0.12f)}, {0, i * 40.0f, 0}, {1.1f, 0.7f, 0.9f}),
                    Color::rgb(214, 190, 140)});
  load.push_back({m::sphere({.radius = 0.2f, .segments = 8, .rings = 5, .flat = true}),
                  m::trs({0.15f, 0.2f, 0.2f}, {0, 20, 0}, {1.2f, 0.6f, 0.8f}), Color::rgb(230, 200, 90)});
  // The four sacks are one piece, with a single box from 0.605 to 0.885, which sits inside the
  // side boards.
  s.pieces.push_back({.name = "Load",
                      .mesh = m::merge(load, "sacks"),
                      .pos = {0, 0.605f, 0},
                      .size = {1.2f, 0.28f, 0.8f},
                      .center = {0, 0.14f, 0}});
  s.debris = splinters(kWood);
  s.debrisHeight = 0.7f;
  return s;
}

PropDef cartWheel() {
  PropDef s{.info = {eOBJECT_TYPE::CART_WHEEL, "mp_CartWheel", "Wheel", 0.8f}, .objectName = "CartWheel"};
  // Four pie quarters standing upright (axis along X); each has its arc, one spoke and a bit of hub.
  const float R = 0.5f, w = 0.1f;
  std::vector<m::Part> q;
  // The quarter's rim is four straight blocks, each covering 22.5 degrees. The angle runs from +Z
  // towards +Y. A block is as long as its chord plus 1 cm, about 0.205, so that the joints between
  // blocks close.
  for (int i = 0; i < 4; ++i) {
    const float a = (i + 0.5f) * (kPi / 2) / 4;
    const float seg = 2 * R * std::sin((kPi / 2) / 8) + 0.01f;
    // A turn of 90 - a about X sets the block's long Z axis at right angles to the radius, along
    // the rim.
    q.push_back(part({0, std::sin(a) * (R - 0.045f), std::cos(a) * (R - 0.045f)}, {w, 0.09f, seg}, kWood,
                     {90 - glm::degrees(a), 0, 0}));
    q.push_back(part({0, std::sin(a) * (R - 0.005f), std::cos(a) * (R - 0.005f)}, {w * 0.7f, 0.02f, seg}, kIron,
                     {90 - glm::degrees(a), 0, 0}));
  }
  const float mid = kPi / 4;
  q.push_back(part({0, std::sin(mid) * 0.27f, std::cos(mid) * 0.27f}, {0.05f, 0.06f, 0.36f}, kWoodDark, {-45, 0, 0}));
  q.push_back(part({0, 0.045f, 0.045f}, {w + 0.06f, 0.09f, 0.09f}, kWoodDark));
  const MeshPtr quarter = m::merge(q, "wheelquarter");
  // The hull stays 4 mm away from both cut faces, as do the arc points below through std::max.
  // Neighbouring quarters therefore start 8 mm apart; without that they would be touching before
  // anything hits the wheel.
  std::vector<Vec3> hull{{-w / 2, 0.004f, 0.004f}, {w / 2, 0.004f, 0.004f}};
  for (int i = 0; i <= 4; ++i) {
    const float a = i * (kPi / 2) / 4;
    for (float x : {-w / 2, w / 2})
      hull.push_back({x, std::max(0.004f, std::sin(a) * R), std::max(0.004f, std::cos(a) * R)});
  }
  // One mesh and one hull serve all four quarters, each turned a further 90 degrees about the
  // axle. The hub stands at R + 0.01, so the wheel's hulls begin 1 cm clear of the ground.
  for (int i = 0; i < 4; ++i)
    s.pieces.push_back({.name = "Quarter" + std::to_string(i),
                        .mesh = quarter,
                        .pos = {0, R + 0.01f, 0},
                        .euler = {i * 90.0f, 0, 0},
                        .shape = PieceDef::Hull,
                        .hull = hull});
  s.debris = splinters(kWood);
  return s;
}

PropDef bananaTree() {
  PropDef s{.info = {eOBJECT_TYPE::BANANA_TREE, "mp_BananaTree", "BananaTree", 1.6f}, .objectName = "BananaTree"};
  const Color trunk = Color::rgb(138, 120, 70);
  const MeshPtr low = m::merge({{cylinderY(0.18f, 1.2f, trunk, 7, 0.15f), eng::Mat4(1), {}},
                                part({0, 0.3f, 0}, {0.38f, 0.05f, 0.38f}, shade(trunk, 0.8f), {0, 20, 0}),
                                part({0, -0.2f, 0}, {0.4f, 0.05f, 0.4f}, shade(trunk, 0.8f), {0, 50, 0})},
                               "trunklow");
  const MeshPtr high = m::merge({{cylinderY(0.15f, 1.2f, shade(trunk, 1.08f), 7, 0.11f), eng::Mat4(1), {}},
                                 part({0, 0.1f, 0}, {0.32f, 0.05f, 0.32f}, shade(trunk, 0.8f), {0, 35, 0})},
                                "trunkhigh");
  s.pieces.push_back({.name = "TrunkLow", .mesh = low, .pos = {0, 0.6f, 0}, .size = {0.34f, 1.2f, 0.34f}});
  // The lower trunk ends at 1.2 and this one spans 1.205 to 2.405. Its bottom radius equals the
  // lower trunk's top radius, 0.15, so the two read as one tapering stem.
  s.pieces.push_back({.name = "TrunkHigh", .mesh = high, .pos = {0, 1.805f, 0}, .size = {0.28f, 1.2f, 0.28f}});
  // A leaf grows along +X from the crown and droops.
  // Broad and soft near the crown, bending down towards the tip.
  const MeshPtr blade = m::sphere({.radius = 1, .segments = 8, .rings = 4, .flat = true});
  const MeshPtr leaf =
      m::merge({{blade, m::trs({0.55f, 0.06f, 0}, {0, 0, 6}, {0.52f, 0.03f, 0.24f}), kLeaf},
                {blade, m::trs({1.25f, -0.08f, 0}, {0, 0, -28}, {0.45f, 0.028f, 0.2f}), shade(kLeaf, 0.92f)},
                part({0.85f, 0.01f, 0}, {1.4f, 0.04f, 0.04f}, kLeafLight, {0, 0, -8})},
               "bananaleaf");
  // Five leaves 72 degrees apart, tilted 14 degrees down. Their boxes begin 0.35 m out from the
  // trunk: there each leaf has about 0.25 m of room to either side and the box needs 0.17, so
  // neighbours do not overlap. Starting nearer the crown would make them collide.
  for (int i = 0; i < 5; ++i)
    s.pieces.push_back({.name = "Leaf" + std::to_string(i),
                        .mesh = leaf,
                        .pos = {0, 2.44f, 0},
                        .euler = {0, i * 72.0f + 10, -14},
                        .size = {1.2f, 0.08f, 0.34f},
                        .center = {0.95f, 0, 0}});
  std::vector<m::Part> bunch;
  // Nine bananas at steps of 40 degrees go once round the stalk, and each group of three hangs 5
  // cm below the last. The yaw is -a because a positive turn about Y takes +X towards -Z, while
  // the position uses +sin for z.
  for (int i = 0; i < 9; ++i) {
    const int tier = i / 3;
    const float a = i * 40.0f, y = -0.05f * tier;
    bunch.push_back(
        {m::capsule({.radius = 0.035f, .height = 0.2f, .segments = 6, .capRings = 2}),
         m::trs({std::cos(a / kCoarseDegreesPerRadian) * 0.08f, y, std::sin(a / kCoarseDegreesPerRadian) * 0.08f},
                {0, -a, 25}),
         kYellow});
  }
  bunch.push_back(part({0, 0.08f, 0}, {0.04f, 0.2f, 0.04f}, kLeafDark));
  bunch.push_back(
      {m::cone({.radius = 0.06f, .height = 0.16f, .segments = 6}), m::trs({0, -0.22f, 0}, {180, 0, 0}), kPurple});
  // The bunch hangs 0.34 m out from the trunk's axis. Its box starts at x = 0.21 and the upper
  // trunk's ends at 0.14, so it can come down without being wedged against the trunk.
  s.pieces.push_back({.name = "Bunch",
                      .mesh = m::merge(bunch, "bananas"),
                      .pos = {0.34f, 2.12f, 0},
                      .size = {0.26f, 0.42f, 0.26f},
                      .center = {0, -0.05f, 0}});
  s.debris = puff(kLeaf, 22);
  s.debrisHeight = 2.2f;
  return s;
}

PropDef fence() {
  PropDef s{.info = {eOBJECT_TYPE::FENCE, "mp_Fence", "Fence", 1.3f}, .objectName = "Fence"};
  const Color paint = Color::rgb(236, 226, 200);
  const MeshPtr post = m::merge({part({0, 0, 0}, {0.12f, 1.1f, 0.12f}, shade(paint, 0.9f)),
                                 {m::cone({.radius = 0.09f, .height = 0.12f, .segments = 4}),
                                  m::trs({0, 0.61f, 0}, {0, 45, 0}), shade(paint, 0.9f)}},
                                "fencepost");
  s.pieces.push_back({.name = "PostL", .mesh = post, .pos = {-0.9f, 0.55f, 0}, .size = {0.12f, 1.1f, 0.12f}});
  s.pieces.push_back({.name = "PostR", .mesh = post, .pos = {0.9f, 0.55f, 0}, .size = {0.12f, 1.1f, 0.12f}});
  // The rail is 1.64 long and so ends 2 cm short of each post's inner face at 0.84. It also runs
  // in front of the posts in depth, from -0.125 to -0.075.
  const MeshPtr rail = m::merge({part({0, 0, 0}, {1.64f, 0.09f, 0.05f}, paint)}, "fencerail");
  s.pieces.push_back({.name = "RailLow", .mesh = rail, .pos = {0, 0.35f, -0.1f}});
  s.pieces.push_back({.name = "RailHigh", .mesh = rail, .pos = {0, 0.8f, -0.1f}});
  std::vector<m::Part> pickets;
  // Four pickets 0.22 apart, each half as wide as the spacing, with flattened pyramids as tips. A
  // group takes up 0.88 m, the width of the box it gets below.
  for (int i = 0; i < 4; ++i) {
    pickets.push_back(part({-0.33f + i * 0.22f, 0, 0}, {0.11f, 0.95f, 0.04f}, shade(paint, 0.96f + 0.04f * (i % 2))));
    pickets.push_back({m::cone({.radius = 0.08f, .height = 0.1f, .segments = 4}),
                       m::trs({-0.33f + i * 0.22f, 0.52f, 0}, {0, 45, 0}, {0.7f, 1, 0.5f}), paint});
  }
  const MeshPtr group = m::merge(pickets, "pickets");
  // The pickets form a third layer in front of posts and rails: their boxes span -0.17 to -0.13 in
  // depth, 5 mm clear of the rails. The two halves meet at x = 0, and each half is a single piece.
  s.pieces.push_back({.name = "PicketsL", .mesh = group, .pos = {-0.44f, 0.5f, -0.15f}, .size = {0.88f, 1.0f, 0.04f}});
  s.pieces.push_back({.name = "PicketsR", .mesh = group, .pos = {0.44f, 0.5f, -0.15f}, .size = {0.88f, 1.0f, 0.04f}});
  s.debris = splinters(paint);
  return s;
}

PropDef grapes() {
  PropDef s{.info = {eOBJECT_TYPE::GRAPES, "mp_Grapes", "Grapes", 1.3f}, .objectName = "GrapeVine"};
  const MeshPtr post = planks({0.1f, 1.8f, 0.1f}, kWoodDark, 1);
  s.pieces.push_back({.name = "PostL", .mesh = post, .pos = {-0.8f, 0.9f, 0}});
  s.pieces.push_back({.name = "PostR", .mesh = post, .pos = {0.8f, 0.9f, 0}});
  // The posts end at 1.8 and the bar's underside is at 1.805. At 1.8 m long it reaches 5 cm past
  // the outer face of each post.
  s.pieces.push_back({.name = "Bar", .mesh = planks({1.8f, 0.08f, 0.08f}, kWoodDark, 1), .pos = {0, 1.845f, 0}});
  std::vector<m::Part> vine;
  vine.reserve(8);
  for (int i = 0; i < 8; ++i)
    vine.push_back(
        {m::sphere({.radius = 0.2f, .segments = 7, .rings = 4, .flat = true}),
         m::trs({-0.6f + i * 0.17f, 0.02f * (i % 3), (i % 2 ? 0.05f : -0.05f)}, {0, i * 33.0f, 0}, {1, 0.8f, 0.9f}),
         i % 2 ? kLeaf : kLeafDark});
  // The leaves' box spans 1.45 to 1.75 in height, under the bar and above the grapes' boxes, which
  // end at 1.4. At 1.4 m wide it also fits between the posts.
  s.pieces.push_back(
      {.name = "Vine", .mesh = m::merge(vine, "vine"), .pos = {0, 1.6f, 0}, .size = {1.4f, 0.3f, 0.36f}});
  std::vector<m::Part> bunch;
  // Layers of 5, 4, 3 and 2 grapes on shrinking rings, 14 in all, give the pointed shape. Adding
  // the layer number to the angle twists each ring so the grapes do not line up in columns.
  for (int layer = 0; layer < 4; ++layer)
    for (int i = 0; i < 5 - layer; ++i) {
      const float a = i * 6.283f / (5 - layer) + layer;
      const float r = 0.075f - layer * 0.016f;
      bunch.push_back({m::sphere({.radius = 0.04f, .segments = 6, .rings = 4, .flat = true}),
                       m::trs({std::cos(a) * r, 0.1f - layer * 0.065f, std::sin(a) * r}),
                       shade(kPurple, 0.9f + 0.05f * i)});
    }
  bunch.push_back(part({0, 0.16f, 0}, {0.02f, 0.08f, 0.02f}, kLeafDark));
  const MeshPtr grapesMesh = m::merge(bunch, "grapes");
  for (int i = 0; i < 3; ++i)
    s.pieces.push_back({.name = "Bunch" + std::to_string(i),
                        .mesh = grapesMesh,
                        .pos = {-0.45f + i * 0.45f, 1.25f, 0.02f * i},
                        .size = {0.2f, 0.3f, 0.2f}});
  s.debris = puff(kPurple);
  s.debrisHeight = 1.4f;
  return s;
}

MeshPtr pumpkinMesh() {
  std::vector<m::Part> lobes;
  lobes.reserve(5);
  // Each stretched sphere passes through the centre and shows as a lobe on both sides, so five at
  // steps of 36 degrees make ten lobes. The slight change of shade keeps neighbouring lobes apart
  // to the eye.
  for (int i = 0; i < 5; ++i)
    lobes.push_back({m::sphere({.radius = 1, .segments = 9, .rings = 6, .flat = true}),
                     m::trs({0, 0, 0}, {0, i * 36.0f, 0}, {0.36f, 0.26f, 0.22f}),
                     shade(kOrange, 0.92f + 0.04f * (i % 2))});
  lobes.push_back(
      {cylinderY(0.035f, 0.12f, Color::rgb(96, 120, 50), 5, 0.025f), m::trs({0, 0.28f, 0}, {0, 0, 12}), {}});
  return m::merge(lobes, "pumpkin");
}

PropDef pumpkin() {
  PropDef s{.info = {eOBJECT_TYPE::PUMPKIN, "mp_Pumpkin", "Pumpkin", 1.1f}, .objectName = "PumpkinPatch"};
  const MeshPtr p = pumpkinMesh();
  // Each height is the scale times the pumpkin's half height of 0.26, rounded: 0.8 gives 0.21 and
  // 0.65 gives 0.17. The pumpkins thus sit on the ground; change a scale and its height must
  // follow.
  const struct {
    Vec3 pos;
    float scale;
  } places[] = {{{-0.4f, 0.26f, 0.1f}, 1.0f}, {{0.36f, 0.21f, -0.22f}, 0.8f}, {{0.28f, 0.17f, 0.46f}, 0.65f}};
  // The collision sphere uses the half height, 0.26, not the 0.36 of the widest lobes, so the
  // pumpkins rest at the right level and the lobes' outer edges have no collision.
  for (int i = 0; i < 3; ++i)
    s.pieces.push_back({.name = "Pumpkin" + std::to_string(i),
                        .mesh = p,
                        .pos = places[i].pos,
                        .euler = {0, i * 50.0f, 0},
                        .scale = Vec3(places[i].scale),
                        .shape = PieceDef::Sphere,
                        .radius = 0.26f});
  std::vector<m::Part> leaves;
  leaves.reserve(4);
  for (int i = 0; i < 4; ++i)
    leaves.push_back({m::cylinder({.radius = 0.16f, .height = 0.03f, .segments = 6}),
                      m::trs({std::cos(i * 1.6f) * 0.14f, 0, std::sin(i * 1.6f) * 0.14f}, {8, i * 30.0f, 0}),
                      i % 2 ? kLeaf : kLeafDark});
  s.pieces.push_back({.name = "Leaves",
                      .mesh = m::merge(leaves, "pumpkinleaves"),
                      .pos = {0.75f, 0.03f, 0.1f},
                      .size = {0.5f, 0.06f, 0.5f}});
  s.debris = puff(kOrange);
  return s;
}

PropDef cabbage() {
  PropDef s{.info = {eOBJECT_TYPE::CABBAGE, "mp_Cabbage", "Cabbage", 0.9f}, .objectName = "CabbagePatch"};
  std::vector<m::Part> parts{{m::sphere({.radius = 0.16f, .segments = 8, .rings = 6, .flat = true}),
                              m::trs({0, 0.02f, 0}), Color::rgb(190, 220, 130)}};
  for (int i = 0; i < 5; ++i)
    parts.push_back({m::sphere({.radius = 0.2f, .segments = 7, .rings = 4, .flat = true}),
                     m::trs({std::cos(i * 1.257f) * 0.08f, -0.03f, std::sin(i * 1.257f) * 0.08f}, {20, i * 72.0f, 0},
                            {1, 0.55f, 0.7f}),
                     i % 2 ? Color::rgb(120, 176, 80) : Color::rgb(100, 160, 72)});
  const MeshPtr head = m::merge(parts, "cabbage");
  int n = 0;
  // A two by two grid with the heads resting on the ground, as their centre height equals their
  // radius. The counter is raised by the comma expression after each push, so name and yaw use the
  // old value: 0, 70, 140 and 210 degrees. Splitting that statement needs braces round the loop
  // body.
  for (float x : {-0.33f, 0.33f})
    for (float z : {-0.33f, 0.33f})
      s.pieces.push_back({.name = "Cabbage" + std::to_string(n),
                          .mesh = head,
                          .pos = {x, 0.16f, z},
                          .euler = {0, n * 70.0f, 0},
                          .shape = PieceDef::Sphere,
                          .radius = 0.16f}),
          ++n;
  s.debris = puff(kLeafLight);
  s.debrisHeight = 0.3f;
  return s;
}

PropDef sunflower() {
  PropDef s{.info = {eOBJECT_TYPE::SUNFLOWER, "mp_SunFlower", "Sunflower", 0.7f}, .objectName = "Sunflower"};
  const MeshPtr stem = cylinderY(0.05f, 0.8f, Color::rgb(90, 140, 60), 6, 0.042f);
  s.pieces.push_back({.name = "StemLow", .mesh = stem, .pos = {0, 0.4f, 0}, .size = {0.08f, 0.8f, 0.08f}});
  // The same stem mesh stacked 5 mm above the lower one, which ends at 0.8. Its box is narrower
  // than the drawn stem.
  s.pieces.push_back({.name = "StemHigh", .mesh = stem, .pos = {0, 1.205f, 0}, .size = {0.08f, 0.8f, 0.08f}});
  const MeshPtr leaf = m::merge({{m::sphere({.radius = 0.18f, .segments = 6, .rings = 4, .flat = true}),
                                  m::trs({0.24f, 0, 0}, {0, 0, -15}, {1.5f, 0.18f, 0.9f}), kLeaf}},
                                "sfleaf");
  s.pieces.push_back({.name = "LeafL",
                      .mesh = leaf,
                      .pos = {0.05f, 0.7f, 0},
                      .size = {0.4f, 0.1f, 0.24f},
                      .center = {0.24f, -0.03f, 0}});
  // The left leaf's mesh and box with a half turn, so it grows towards -X. The box centre is given
  // in the piece's own space and turns with it, which is why it has the same positive x.
  s.pieces.push_back({.name = "LeafR",
                      .mesh = leaf,
                      .pos = {-0.05f, 1.0f, 0},
                      .euler = {0, 180, 0},
                      .size = {0.4f, 0.1f, 0.24f},
                      .center = {0.24f, -0.03f, 0}});
  // The head faces -Z (towards the road it stands by).
  std::vector<m::Part> head{
      {cylinderY(0.17f, 0.08f, Color::rgb(110, 70, 30), 10), m::trs({0, 0, -0.02f}, {90, 0, 0}), {}}};
  // Twelve petals at steps of 30 degrees, each turned by its own angle so that its long side
  // points outwards. Centred at 0.25 and 0.16 long, they reach 0.33, half of the head's 0.66 box.
  for (int i = 0; i < 12; ++i) {
    const float a = i * 30.0f;
    head.push_back(
        part({std::cos(a / kCoarseDegreesPerRadian) * 0.25f, std::sin(a / kCoarseDegreesPerRadian) * 0.25f, 0},
             {0.16f, 0.08f, 0.03f}, i % 2 ? kYellow : Color::rgb(250, 180, 40), {0, 0, a}));
  }
  // The turn of -12 degrees about X makes the flower, which faces -Z, look slightly downwards.
  s.pieces.push_back({.name = "Head",
                      .mesh = m::merge(head, "sfhead"),
                      .pos = {0, 1.82f, -0.1f},
                      .euler = {-12, 0, 0},
                      .size = {0.66f, 0.66f, 0.1f}});
  s.debris = puff(kYellow);
  s.debrisHeight = 1.5f;
  return s;
}

PropDef redFlower() {
  PropDef s{.info = {eOBJECT_TYPE::REDFLOWER, "mp_RedFlower", "RedFlower", 0.8f}, .objectName = "RoseBush"};
  const MeshPtr bush = m::merge(
      {{m::sphere({.radius = 0.4f, .segments = 8, .rings = 5, .flat = true}),
        m::trs({0, 0, 0}, {0, 0, 0}, {1, 0.6f, 1}), kLeafDark},
       {m::sphere({.radius = 0.25f, .segments = 7, .rings = 4, .flat = true}), m::trs({0.18f, 0.1f, 0.1f}), kLeaf}},
      "rosebush");
  // The bush's main sphere is squashed to a half height of 0.4 × 0.6 = 0.24, so at this position
  // it just touches the ground, and the box has the same height.
  s.pieces.push_back({.name = "Bush", .mesh = bush, .pos = {0, 0.24f, 0}, .size = {0.8f, 0.48f, 0.8f}});
  std::vector<m::Part> bloom{
      {m::sphere({.radius = 0.07f, .segments = 6, .rings = 4, .flat = true}), eng::Mat4(1), shade(kRed, 0.8f)}};
  for (int i = 0; i < 5; ++i)
    bloom.push_back(
        {m::sphere({.radius = 0.07f, .segments = 6, .rings = 3, .flat = true}),
         m::trs({std::cos(i * 1.257f) * 0.07f, -0.01f, std::sin(i * 1.257f) * 0.07f}, {0, 0, 0}, {1, 0.5f, 1}), kRed});
  const MeshPtr flower = m::merge(bloom, "rose");
  const Vec3 at[] = {{-0.18f, 0.55f, -0.1f}, {0.2f, 0.56f, -0.12f}, {0.02f, 0.57f, 0.2f}};
  // The three roses are pieces of their own with small spheres, so each can be knocked off the
  // bush separately. They share one mesh and are told apart by a yaw of 0, 40 and 80 degrees.
  for (int i = 0; i < 3; ++i)
    s.pieces.push_back({.name = "Rose" + std::to_string(i),
                        .mesh = flower,
                        .pos = at[i],
                        .euler = {0, i * 40.0f, 0},
                        .shape = PieceDef::Sphere,
                        .radius = 0.08f});
  s.debris = puff(kRed);
  s.debrisHeight = 0.5f;
  return s;
}

PropDef woodBunch() {
  PropDef s{.info = {eOBJECT_TYPE::WOOD, "mp_WoodBunch", "Wood", 1.0f}, .objectName = "WoodPile"};
  const float r = 0.15f, len = 1.2f;
  // The pale inner cylinder is thinner but 1 cm longer, so it stands out 5 mm at each end and
  // looks like cut wood inside the bark.
  const MeshPtr log = m::merge({{cylinderY(r, len, kBark, 8), eng::Mat4(1), {}},
                                {cylinderY(r * 0.8f, len + 0.01f, kWoodLight, 8), eng::Mat4(1), {}}},
                               "log");
  const std::vector<Vec3> hull = hullPoints(cylinderY(r, len, kBark, 8));
  // Three logs, then two, then one. Logs in the bottom row are 0.31 apart for a diameter of 0.3. A
  // log above is offset 0.156 sideways and 0.262 up, about 0.305 from its supports, so the stack
  // starts without overlaps.
  const Vec3 at[] = {{0, r, -0.31f},          {0, r, 0},         {0, r, 0.31f}, {0, r + 0.262f, -0.156f},
                     {0, r + 0.262f, 0.156f}, {0, r + 0.524f, 0}};
  for (int i = 0; i < 6; ++i) {
    // Gives 0 for the bottom three logs and 1 for the other three, the top log included; the upper
    // logs are raised by a further 5 mm.
    const int layer = i / 3;
    s.pieces.push_back({.name = "Log" + std::to_string(i),
                        .mesh = log,
                        .pos = at[i] + Vec3(0, 0.005f * layer, 0),
                        .euler = {0, 0, 90},
                        .shape = PieceDef::Hull,
                        .hull = hull});
  }
  s.debris = splinters(kBark);
  return s;
}

PropDef pot() {
  PropDef s{.info = {eOBJECT_TYPE::POT, "mp_Pot", "Pot", 0.6f}, .objectName = "FlowerPot"};
  // The wall widens from 0.2 to 0.26 here, and the body carries on from 0.26 to 0.3. The pieces
  // span 0 to 0.3, 0.305 to 0.555 and 0.56 to 0.62, with the plant from 0.625, so each rests 5 mm
  // above the one below. Changing one height shifts those above it.
  const MeshPtr low = cylinderY(0.2f, 0.3f, kTerracotta, 10, 0.26f);
  const MeshPtr high = cylinderY(0.26f, 0.25f, shade(kTerracotta, 1.05f), 10, 0.3f);
  const MeshPtr rim = cylinderY(0.33f, 0.06f, shade(kTerracotta, 0.85f), 10);
  s.pieces.push_back(
      {.name = "Base", .mesh = low, .pos = {0, 0.15f, 0}, .shape = PieceDef::Hull, .hull = hullPoints(low)});
  s.pieces.push_back(
      {.name = "Body", .mesh = high, .pos = {0, 0.43f, 0}, .shape = PieceDef::Hull, .hull = hullPoints(high)});
  s.pieces.push_back(
      {.name = "Rim", .mesh = rim, .pos = {0, 0.59f, 0}, .shape = PieceDef::Hull, .hull = hullPoints(rim)});
  std::vector<m::Part> plant;
  plant.reserve(5);
  for (int i = 0; i < 5; ++i)
    plant.push_back({m::sphere({.radius = 0.14f, .segments = 6, .rings = 4, .flat = true}),
                     m::trs({std::cos(i * 1.3f) * 0.12f, 0.1f + 0.06f * (i % 3), std::sin(i * 1.3f) * 0.12f}),
                     i % 2 ? kLeaf : kLeafLight});
  plant.push_back({m::sphere({.radius = 0.05f, .segments = 5, .rings = 3, .flat = true}), m::trs({0.05f, 0.3f, 0}),
                   Color::rgb(240, 120, 170)});
  plant.push_back({m::sphere({.radius = 0.05f, .segments = 5, .rings = 3, .flat = true}), m::trs({-0.1f, 0.25f, 0.08f}),
                   Color::rgb(240, 120, 170)});
  s.pieces.push_back({.name = "Plant",
                      .mesh = m::merge(plant, "potplant"),
                      .pos = {0, 0.625f, 0},
                      .size = {0.46f, 0.34f, 0.46f},
                      .center = {0, 0.17f, 0}});
  s.debris = puff(kTerracotta);
  return s;
}

/// Staves round a polygon, with a bottom (and a lid) and dark hoops baked into the staves.
std::vector<PieceDef> staved(int staves, float apothem, float height, float t, Color wood, bool lid, float y0 = 0) {
  std::vector<PieceDef> p;
  // The staves have thickness, so their inner edges come closer together than their centre lines.
  // Taking 0.9 of the polygon's side allows for that: the barrel's staves are about 0.224 wide
  // instead of 0.249.
  const float side = 2 * apothem * std::tan(kPi / staves) * 0.9f;
  // The staves stand on the bottom disc and under the lid, if there is one. For the barrel h is
  // 0.95 - 0.12 = 0.83, so they span 0.06 to 0.89 and the lid fills the rest up to 0.95.
  const float h = height - t * (lid ? 2 : 1);
  const MeshPtr stave =
      m::merge({part({0, 0, 0}, {side, h, t}, wood), part({0, h * 0.3f, 0}, {side + 0.005f, 0.05f, t + 0.01f}, kIron),
                part({0, -h * 0.3f, 0}, {side + 0.005f, 0.05f, t + 0.01f}, kIron)},
               "stave");
  const MeshPtr disc = cylinderY(apothem - t * 0.5f, t, shade(wood, 0.9f), staves);
  const std::vector<Vec3> discHull = hullPoints(disc);
  // The disc has as many sides as there are staves and is turned by half a step, 22.5 degrees for
  // the barrel, to match it to the ring. Its hull is taken from the same mesh, and the lid reuses
  // both.
  p.push_back({.name = "Bottom",
               .mesh = disc,
               .pos = {0, y0 + t * 0.5f, 0},
               .euler = {0, 180.0f / staves, 0},
               .shape = PieceDef::Hull,
               .hull = discHull});
  if (lid)
    p.push_back({.name = "Lid",
                 .mesh = disc,
                 .pos = {0, y0 + height - t * 0.5f, 0},
                 .euler = {0, 180.0f / staves, 0},
                 .shape = PieceDef::Hull,
                 .hull = discHull});
  for (int i = 0; i < staves; ++i) {
    // Kept in degrees for the piece's turn and converted for the position. Sine goes to x and
    // cosine to z, the same sense as a yaw from +Z, so each stave's thin side points outwards.
    const float a = i * 360.0f / staves;
    const float rad = a / kLayoutDegreesPerRadian;
    p.push_back({.name = "Stave" + std::to_string(i),
                 .mesh = stave,
                 .pos = {std::sin(rad) * apothem, y0 + t + h * 0.5f, std::cos(rad) * apothem},
                 .euler = {0, a, 0},
                 .size = {side, h, t}});
  }
  return p;
}

PropDef barrel() {
  PropDef s{.info = {eOBJECT_TYPE::BARREL, "mp_Barrel", "Barrel", 0.7f}, .objectName = "Barrel"};
  s.pieces = staved(8, 0.3f, 0.95f, 0.06f, kWood, true);
  s.debris = splinters(kWood);
  return s;
}

PropDef bucket() {
  PropDef s{.info = {eOBJECT_TYPE::WOODEN_BUCKET, "mp_WoodenBucket", "WoodenBucket", 0.5f},
            .objectName = "WoodenBucket"};
  s.pieces = staved(6, 0.19f, 0.42f, 0.04f, kWoodLight, false);
  // The water is a flat square 5 cm below the rim, and it belongs to the handle's mesh. It
  // therefore leaves with the handle when the bucket breaks, and the blue puff stands for the
  // spill.
  const MeshPtr handle = m::merge({part({0, 0.12f, 0}, {0.02f, 0.02f, 0.3f}, kIron),
                                   part({0, 0.06f, -0.16f}, {0.02f, 0.13f, 0.02f}, kIron, {-20, 0, 0}),
                                   part({0, 0.06f, 0.16f}, {0.02f, 0.13f, 0.02f}, kIron, {20, 0, 0}),
                                   part({0, -0.05f, 0}, {0.26f, 0.02f, 0.26f}, kWater, {0, 30, 0})},
                                  "buckethandle");
  // The box covers the handle's hoop alone, from 0.44 to 0.58. It starts 2 cm above the rim, so it
  // does not touch the staves, and the water has no collision.
  s.pieces.push_back(
      {.name = "Handle", .mesh = handle, .pos = {0, 0.42f, 0}, .size = {0.04f, 0.14f, 0.34f}, .center = {0, 0.09f, 0}});
  s.debris = puff(kWater);
  s.debrisHeight = 0.3f;
  return s;
}

PropDef coinBox() {
  PropDef s{.info = {eOBJECT_TYPE::COIN_BOX, "CoinBox", "CoinBox", 0.8f}, .objectName = "CoinBox"};
  const Color chest = Color::rgb(150, 80, 40);
  const MeshPtr base = m::merge({{planks({0.8f, 0.4f, 0.5f}, chest, 3), eng::Mat4(1), {}},
                                 part({-0.3f, 0, 0}, {0.06f, 0.42f, 0.52f}, kGold),
                                 part({0.3f, 0, 0}, {0.06f, 0.42f, 0.52f}, kGold),
                                 part({0, 0.05f, -0.26f}, {0.12f, 0.14f, 0.03f}, kGold)},
                                "chest");
  // The box is the plain chest body; the gold bands and the lock, which stand out a little, are
  // left out of it.
  s.pieces.push_back({.name = "Chest", .mesh = base, .pos = {0, 0.2f, 0}, .size = {0.8f, 0.4f, 0.5f}});
  const MeshPtr lid = m::merge({{cylinderY(0.25f, 0.8f, chest, 8), m::trs({0, 0, 0}, {0, 0, 90}, {1, 1, 1}), {}},
                                {cylinderY(0.26f, 0.06f, kGold, 8), m::trs({-0.3f, 0, 0}, {0, 0, 90}), {}},
                                {cylinderY(0.26f, 0.06f, kGold, 8), m::trs({0.3f, 0, 0}, {0, 0, 90}), {}}},
                               "chestlid");
  std::vector<Vec3> lidHull;
  // The lid is a whole cylinder lying on its side, with its lower half hidden in the chest. The
  // hull must not follow it there, so points below zero are raised to 0, which gives a half barrel
  // with a flat base. That base sits at 0.405, just over the chest's top at 0.4.
  for (Vec3 p : hullPoints(cylinderY(0.25f, 0.8f, chest, 8))) {
    const Vec3 q{-p.y, p.x, p.z};  // the same turn as the mesh: the axis along X
    lidHull.push_back({q.x, std::max(q.y, 0.0f), q.z});
  }
  s.pieces.push_back(
      {.name = "ChestLid", .mesh = lid, .pos = {0, 0.405f, 0}, .shape = PieceDef::Hull, .hull = lidHull});
  std::vector<m::Part> coins;
  coins.reserve(7);
  // Seven coins spread by sines over four levels. The levels are 0.026 apart for coins 0.025
  // thick, so coins that overlap do not share a face.
  for (int i = 0; i < 7; ++i)
    coins.push_back({cylinderY(0.07f, 0.025f, kGold, 8),
                     m::trs({std::sin(i * 2.1f) * 0.09f, 0.013f + 0.026f * (i % 4), std::cos(i * 1.7f) * 0.07f}),
                     {}});
  const MeshPtr pile = m::merge(coins, "coins");
  // Both piles lie in front of the chest on the -Z side, the side with the lock. Each is one piece
  // with a box, and the second gets a quarter turn so the shared mesh does not look repeated.
  s.pieces.push_back({.name = "Coins0",
                      .mesh = pile,
                      .pos = {-0.2f, 0, -0.42f},
                      .size = {0.3f, 0.12f, 0.28f},
                      .center = {0, 0.06f, 0}});
  s.pieces.push_back({.name = "Coins1",
                      .mesh = pile,
                      .pos = {0.25f, 0, -0.4f},
                      .euler = {0, 90, 0},
                      .size = {0.3f, 0.12f, 0.28f},
                      .center = {0, 0.06f, 0}});
  s.debris = sparkle();
  return s;
}

std::vector<PropDef> makeSpecs() {
  using T = eOBJECT_TYPE;
  std::vector<PropDef> v;
  v.push_back(woodenBox(T::WOODENBOX, "mp_WoodenBox", {0.8f, 0.8f, 0.8f}, kWoodLight, false, 4));
  // The radius must suit the fruit's mesh, since it sets the spacing and height of the heap.
  // fruitBox uses seed, seed + 1 and seed + 2, so 1, 7 and 4 keep the nine heaps different from
  // one another.
  v.push_back(fruitBox(T::APPLE_FRUIT_BOX, "mp_AppleBox", apple(), 0.075f, {0.8f, 0.3f, 0.55f}, 1));
  v.push_back(fruitBox(T::WATERMELON_BOX, "mp_WaterMelonBox", melon(), 0.15f, {1.0f, 0.3f, 0.65f}, 7));
  v.push_back(fruitBox(T::MANGO_BOX, "mp_MangoBox", mango(), 0.08f, {0.8f, 0.3f, 0.55f}, 4));
  v.push_back(cart());
  v.push_back(cartWheel());
  v.push_back(bananaTree());
  v.push_back(fence());
  v.push_back(grapes());
  v.push_back(pumpkin());
  v.push_back(cabbage());
  v.push_back(sunflower());
  v.push_back(redFlower());
  v.push_back(woodBunch());
  v.push_back(pot());
  v.push_back(fruitShop());
  v.push_back(barrel());
  v.push_back(bucket());
  // The one wooden box with an open top, and so with five pieces instead of six.
  v.push_back(woodenBox(T::WOODEN_BOX_1, "mp_WoodenBox1", {0.6f, 0.55f, 0.6f}, Color::rgb(176, 120, 70), true, 3));
  v.push_back(woodenBox(T::WOODEN_BOX_2, "mp_WoodenBox2", {1.1f, 0.5f, 0.6f}, Color::rgb(214, 176, 118), false, 3));
  v.push_back(woodenBox(T::WOODEN_BOX_3, "mp_WoodenBox3", {0.75f, 1.0f, 0.75f}, Color::rgb(128, 86, 52), false, 4));
  v.push_back(coinBox());
  return v;
}

std::shared_ptr<const props::PropLibrary> library() {
  // A local static is built on the first call and, by the language's rules, just once even if
  // several threads arrive together. Building the meshes is thus put off until a prop is needed,
  // and all kinds share one material.
  static const auto lib = std::make_shared<const props::PropLibrary>(
      props::PropLibrary{.defs = makeSpecs(), .material = eng::makeMaterial({.name = "VillageProps"})});
  return lib;
}

}  // namespace

// The reference points into the static library, so it stays valid until the program shuts down and
// callers need not copy the list.
const std::vector<PropInfo>& propInfos() { return library()->infos; }

// Passes the shared pointer rather than a plain reference, so whatever the registration keeps can
// hold the definitions alive by itself.
void registerPropTemplates(eng::Engine& e) { props::registerTemplates(e, library()); }

}  // namespace content::village
