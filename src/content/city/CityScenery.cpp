// The city's ground, streets, buildings, park, construction site and harbour.
#include <cmath>

#include "content/city/City.h"
#include "content/city/CityParts.h"
#include "content/props/Pieces.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content::city {

namespace {

namespace m = eng::meshes;
using eng::Color;
using eng::MeshPtr;
using props::part;

// Colours that the mesh builders below paint straight into their parts, so one merged mesh can
// carry several of them.
const Color kConcrete = Color::rgb(196, 192, 184);
const Color kAsphalt = Color::rgb(70, 72, 78);
const Color kKerb = Color::rgb(222, 220, 214);
const Color kPaint = Color::rgb(240, 240, 236);
const Color kLaneYellow = Color::rgb(240, 200, 60);
const Color kGlass = Color::rgb(120, 160, 196);
const Color kGlassDark = Color::rgb(70, 96, 124);

// Expects an object that already has a MeshRenderer, such as c.prop returns here: the component is
// used without a null check.
void noShadow(eng::GameObject& o) { o.getComponent<eng::MeshRenderer>()->castShadows = false; }

/// A ground slab from (x0, z0) to (x1, z1), top at y = 0.
void slab(Context& c, eng::GameObject& parent, std::vector<m::Part>& look, float x0, float z0, float x1, float z1) {
  // The slab is 1 thick and centred at y = -0.5, which puts its top at exactly 0, the level that
  // the props are placed on.
  const Vec3 centre{(x0 + x1) / 2, -0.5f, (z0 + z1) / 2};
  const Vec3 size{x1 - x0, 1, z1 - z0};
  // The look and the collision go separate ways: the box is added to the caller's list, to be
  // merged into one mesh, while the object made below carries nothing but the tag and the
  // collider.
  look.push_back(part(centre, size, kConcrete));
  eng::GameObject& o = c.e.createObject("GroundSlab", &parent);
  o.setTag("ground");
  o.transform().setPosition(centre);
  o.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = size});
}

// The measures and colours of one kind of building. size is the body without parapet and roof box,
// and floors counts the shop at street level too.
struct BuildingStyle {
  Vec3 size;
  Color wall, trim, awning;
  int floors;
};

// The table's length of four is repeated in Shared::buildings, in the loop of its constructor and
// in building()'s modulo, so a new style has to be added in those places as well.
const BuildingStyle kStyles[] = {
    {{10, 12, 10}, Color::rgb(214, 160, 120), Color::rgb(150, 100, 74), Color::rgb(200, 60, 50), 4},
    {{10, 18, 10}, Color::rgb(200, 206, 214), Color::rgb(120, 130, 146), Color::rgb(40, 110, 170), 6},
    {{10, 9, 10}, Color::rgb(236, 216, 160), Color::rgb(170, 140, 90), Color::rgb(60, 150, 90), 3},
    {{10, 15, 10}, Color::rgb(170, 110, 96), Color::rgb(110, 70, 60), Color::rgb(240, 170, 40), 5},
};

/// A block of flats over a shop: windows on every side, a shop front with an awning and a name
/// board towards -Z, a parapet and a roof box.
MeshPtr buildingMesh(const BuildingStyle& s) {
  // The mesh stands on y = 0 with its origin in the middle of the footprint, so a building is
  // placed by its ground point and turns about its own centre.
  const float W = s.size.x, H = s.size.y, D = s.size.z;
  std::vector<m::Part> p{part({0, H / 2, 0}, {W, H, D}, s.wall),
                         part({0, H + 0.3f, 0}, {W + 0.2f, 0.6f, D + 0.2f}, s.trim),
                         part({W * 0.2f, H + 1.2f, D * 0.15f}, {2.5f, 1.6f, 2.0f}, Color::rgb(150, 150, 150)),
                         part({0, 0.3f, 0}, {W + 0.1f, 0.6f, D + 0.1f}, Color::rgb(120, 118, 112))};
  // The bottom 4 units belong to the shop, and the rest is shared among the upper floors: 12 high
  // with 4 floors gives (12 - 4) / 3 = 2.67 each. A style needs at least two floors for this to be
  // a usable height.
  const float floorH = (H - 4) / (s.floors - 1);
  // Each side is laid out as if it were the front, facing -Z, and then turned into place by yaw.
  // The odd sides are turned by a quarter, so their distance from the centre comes from W and
  // their length from D.
  for (int side = 0; side < 4; ++side) {
    const float yaw = side * 90.0f;
    const float half = side % 2 ? W / 2 : D / 2;
    const float span = side % 2 ? D : W;
    const eng::Mat4 turn = m::trs(Vec3(0), {0, yaw, 0});
    auto add = [&](Vec3 pos, Vec3 size, Color col) {
      // The matrices apply from right to left: the unit box is scaled and placed on the front wall
      // first, then swung round to its side. The other order would put the pieces of the turned
      // sides in the wrong place.
      p.push_back({props::unitBox(), turn * m::trs(pos, Vec3(0), size), col});
    };
    // Starts at 1 because floor 0 is the shop, which is built separately below.
    for (int f = 1; f < s.floors; ++f)
      for (int i = 0; i < 4; ++i) {
        // Centres four windows in four equal bays: a span of 10 gives -3.75, -1.25, 1.25 and 3.75.
        const float x = -span / 2 + span * (i + 0.5f) / 4;
        // The window's centre sits a little below the middle of its floor. With a floor height of
        // 2.67, floor 1 gets 4 + 1.2 = 5.2.
        const float y = 4 + (f - 1) * floorH + floorH * 0.45f;
        // Frame and glass are equally thick, so the glass is set 0.03 further out to show in front
        // of the frame. Without that step the two faces would lie in one plane and flicker.
        add({x, y, -half - 0.03f}, {1.4f, 1.6f, 0.1f}, s.trim);
        // Darkens the panes where i + f divides by 3, which gives a diagonal pattern: the third
        // window on floor 1, the second on floor 2, the first and fourth on floor 3.
        add({x, y, -half - 0.06f}, {1.2f, 1.4f, 0.1f}, (i + f) % 3 ? kGlass : kGlassDark);
        add({x, y - 0.85f, -half - 0.12f}, {1.6f, 0.12f, 0.25f}, s.trim);
      }
    if (side == 0) {
      // The shop front.
      add({0, 1.7f, -half - 0.04f}, {W - 1.2f, 2.6f, 0.1f}, s.trim);
      // The glass is shifted left to leave room for the door: with W = 10 it runs from -4.1 to
      // 1.7, and the door from 2.65 to 3.95.
      add({-1.2f, 1.6f, -half - 0.08f}, {W - 4.2f, 2.2f, 0.1f}, kGlass);
      add({W / 2 - 1.7f, 1.25f, -half - 0.08f}, {1.3f, 2.3f, 0.1f}, Color::rgb(90, 60, 40));
      // The awning's roof reaches from the wall to 1.2 in front of it, and the thin strip added
      // next hangs from that outer edge.
      add({0, 3.3f, -half - 0.6f}, {W - 0.6f, 0.15f, 1.2f}, s.awning);
      add({0, 3.05f, -half - 1.2f}, {W - 0.6f, 0.5f, 0.06f}, s.awning);
      add({0, 3.75f, -half - 0.08f}, {W * 0.6f, 0.6f, 0.1f}, Color::rgb(250, 246, 230));
      add({0, 3.75f, -half - 0.12f}, {W * 0.5f, 0.22f, 0.05f}, s.awning);
    } else {
      // The three other sides get a plain door in place of the shop front.
      add({0, 1.6f, -half - 0.04f}, {1.3f, 2.4f, 0.1f}, s.trim);
    }
  }
  return m::merge(p, "building");
}

// Meshes used by many objects, built once and handed out by shared(). The tree and bench
// initialisers run before the constructor body fills the building array.
struct Shared {
  MeshPtr buildings[4];
  MeshPtr tree = m::merge({{m::cylinder({.radius = 0.18f, .topRadius = 0.12f, .height = 2.4f, .segments = 6}),
                            m::trs({0, 1.2f, 0}), Color::rgb(112, 82, 56)},
                           {m::sphere({.radius = 1.4f, .segments = 8, .rings = 5, .flat = true}), m::trs({0, 3.2f, 0}),
                            Color::rgb(86, 150, 64)},
                           {m::sphere({.radius = 0.9f, .segments = 7, .rings = 4, .flat = true}),
                            m::trs({0.6f, 3.9f, 0.2f}), Color::rgb(106, 170, 72)}},
                          "streettree");
  MeshPtr bench = m::merge({part({0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, Color::rgb(150, 100, 60)),
                            part({0, 0.75f, 0.22f}, {1.8f, 0.4f, 0.06f}, Color::rgb(150, 100, 60)),
                            part({-0.75f, 0.22f, 0}, {0.08f, 0.45f, 0.5f}, Color::rgb(50, 50, 56)),
                            part({0.75f, 0.22f, 0}, {0.08f, 0.45f, 0.5f}, Color::rgb(50, 50, 56))},
                           "bench");
  Shared() {
    for (int i = 0; i < 4; ++i) buildings[i] = buildingMesh(kStyles[i]);
  }
};

Shared& shared() {
  // Built at the first call and kept until the program ends, so rebuilding the city uses the same
  // meshes again.
  static Shared s;
  return s;
}

/// A building with its shop front towards `facing` (x, z).
void building(Context& c, eng::GameObject& parent, Vec2 at, Vec2 facing, int style, float width = 10) {
  // The style wraps round, so callers can pass a running count: 5 picks entry 1. The mesh below is
  // picked with the same modulo, which keeps it matched to the size used for the collider.
  const BuildingStyle& s = kStyles[style % 4];
  const float yaw = props::yawFacing(facing);
  eng::GameObject& o =
      c.prop("Building", shared().buildings[style % 4], {at.x, 0, at.y}, yaw, {width / s.size.x, 1, 1}, &parent);
  // The box is centred at half the height because the object's origin is on the ground.
  c.solid(o, s.size * Vec3(1, 1, 1), {0, s.size.y / 2, 0});
}

/// Every pair of crossings along a road line: the road from a to b (a < b) between them.
struct Span {
  // These are the centres of the crossings, not the edges of the roads. buildStreets takes
  // kRoadHalfWidth off each end, and uses the same spans along both x and z.
  float a, b;
};
constexpr Span kSpans[2] = {{-36, 0}, {0, 36}};

}  // namespace

void buildGround(Context& c) {
  eng::GameObject& ground = c.group("Ground");
  ground.setTag("ground");
  std::vector<m::Part> look;
  // The pit's position is a ground-plane vector, so its y is the world's z.
  const float px0 = kPit.x - kPitHalf, px1 = kPit.x + kPitHalf, pz0 = kPit.y - kPitHalf, pz1 = kPit.y + kPitHalf;
  // Four slabs round the construction pit's opening.
  slab(c, ground, look, -kSideEdge, pz1, kSideEdge, kNorthEdge);
  // The first two slabs run the full width north and south of the pit, and the next two fill the
  // strip beside it to the west and east. They meet at the edges without overlapping, and what
  // stays open is exactly the pit's square.
  slab(c, ground, look, -kSideEdge, kQuayEdge, kSideEdge, pz0);
  slab(c, ground, look, -kSideEdge, pz0, px0, pz1);
  slab(c, ground, look, px1, pz0, kSideEdge, pz1);
  // The parts already hold world positions from slab(), so the merged mesh is placed at the
  // origin.
  noShadow(c.prop("GroundSurface", m::merge(look, "cityground"), Vec3(0), 0, Vec3(1), &ground));

  // Invisible walls behind the outer buildings and out across the harbour, whose quay is open.
  const PlayArea area = cityPlayArea();
  props::buildBoundary(c, area.min, area.max);
}

void buildStreets(Context& c) {
  std::vector<m::Part> asphalt, paint, kerbs;
  // Adds half a road at each end, so that the strips reach the outer edge of the ring road and its
  // corners are filled.
  const float len = 2 * (kRing + kRoadHalfWidth);
  for (float line : kRoadLines) {
    // The two directions cross each other, so one lies 0.001 higher than the other. At equal
    // height the overlapping squares would flicker. The paint's tops are higher again, at about
    // 0.025.
    asphalt.push_back(part({line, 0.005f, 0}, {2 * kRoadHalfWidth, 0.02f, len}, kAsphalt));
    asphalt.push_back(part({0, 0.006f, line}, {len, 0.02f, 2 * kRoadHalfWidth}, kAsphalt));
  }
  for (float line : kRoadLines)
    for (const Span& s : kSpans) {
      // The stretch between the crossing roads, measured from edge to edge.
      const float a = s.a + kRoadHalfWidth, b = s.b - kRoadHalfWidth;
      // Dashed centre lines, stopping short of the crossings.
      for (float t = a + 4; t + 2 < b - 3; t += 4) {
        // Each piece of paint is added twice with x and z swapped, which serves the roads in both
        // directions with one loop.
        paint.push_back(part({line, 0.02f, t + 1}, {0.15f, 0.01f, 2}, kLaneYellow));
        paint.push_back(part({t + 1, 0.02f, line}, {2, 0.01f, 0.15f}, kLaneYellow));
      }
      // Zebra crossings at both ends, and the stop lines before them.
      for (float end : {a + 1.6f, b - 1.6f})
        for (int i = 0; i < 7; ++i) {
          // Bars 0.7 wide set 1.3 apart, leaving gaps of 0.6. They are spread across the road
          // while end fixes the place along it.
          const float across = -kRoadHalfWidth + 0.65f + i * 1.3f;
          paint.push_back(part({line + across, 0.021f, end}, {0.7f, 0.01f, 2.4f}, kPaint));
          paint.push_back(part({end, 0.021f, line + across}, {2.4f, 0.01f, 0.7f}, kPaint));
        }
      // Kerbs on both sides, between the crossings.
      for (float side : {-1.0f, 1.0f}) {
        // The kerb is 0.25 wide and its centre lies 0.12 outside the road, so its inner edge laps
        // 0.005 over the asphalt and no gap shows.
        const float off = line + side * (kRoadHalfWidth + 0.12f);
        kerbs.push_back(part({off, 0.06f, (a + b) / 2}, {0.25f, 0.12f, b - a}, kKerb));
        kerbs.push_back(part({(a + b) / 2, 0.06f, off}, {b - a, 0.12f, 0.25f}, kKerb));
      }
    }
  eng::GameObject& o = c.group("Streets");
  // std::move gives the part lists away, so nothing may be added to them after these calls.
  noShadow(c.prop("Asphalt", m::mergeRebuildable(std::move(asphalt), "asphalt"), Vec3(0), 0, Vec3(1), &o));
  noShadow(c.prop("RoadPaint", m::mergeRebuildable(std::move(paint), "roadpaint"), Vec3(0), 0, Vec3(1), &o));
  noShadow(c.prop("Kerbs", m::mergeRebuildable(std::move(kerbs), "kerbs"), Vec3(0), 0, Vec3(1), &o));
}

void buildBuildings(Context& c) {
  eng::GameObject& o = c.group("Buildings");
  int style = 0;
  // Round the ring: the north, west and east sides, shop fronts towards the ring road.
  const float outer = kRing + kRoadHalfWidth + kPavement + 5.5f;
  // Nine places from -44 to 44, set 11 apart, so buildings 10.6 wide leave gaps of 0.4.
  for (float t = -44; t <= 44.1f; t += 11) {
    building(c, o, {t, outer}, {0, -1}, style++, 10.6f);
    // The last place is skipped on the west and east sides, which leaves the corners to the north
    // row: 9 + 8 + 8 = 25 buildings round the ring. The shared count makes neighbours differ in
    // style.
    if (t < 40) {
      building(c, o, {-outer, t}, {1, 0}, style++, 10.6f);
      building(c, o, {outer, t}, {-1, 0}, style++, 10.6f);
    }
  }
  // Two of the inner blocks, four buildings each facing their nearest street.
  for (Vec2 block : {Vec2{-18, 18}, Vec2{18, -18}}) {
    for (float dx : {-5.0f, 5.0f})
      for (float dz : {-5.0f, 5.0f}) {
        // The half of the block nearer z = 0 faces that street, the other half faces away from it.
        // For the block at z = 18, dz = -5 gives 13 < 18 and so faces -Z, while dz = 5 gives 23
        // and faces +Z. The pairs therefore stand back to back.
        const Vec2 facing = std::abs(block.y + dz) < std::abs(block.y) ? Vec2(0, block.y > 0 ? -1.0f : 1.0f)
                                                                       : Vec2(0, block.y > 0 ? 1.0f : -1.0f);
        building(c, o, block + Vec2(dx, dz), facing, style++, 9.4f);
      }
  }
}

void buildPark(Context& c) {
  eng::GameObject& park = c.group("Park");
  const Vec2 centre{18, 18};
  // Lawn and paths overlap, so each is slightly higher than the one before. The paths are as long
  // as the lawn but shifted by 3 towards the inner streets: the first runs from z = 5.2 to 24.8 on
  // a lawn from 8.2 to 27.8.
  std::vector<m::Part> lawn{part({centre.x, 0.01f, centre.y}, {19.6f, 0.04f, 19.6f}, Color::rgb(104, 168, 72)),
                            part({centre.x, 0.02f, centre.y - 3}, {2.4f, 0.04f, 19.6f}, Color::rgb(206, 188, 150)),
                            part({centre.x - 3, 0.022f, centre.y}, {19.6f, 0.04f, 2.4f}, Color::rgb(206, 188, 150))};
  noShadow(c.prop("Lawn", m::merge(lawn, "lawn"), Vec3(0), 0, Vec3(1), &park));
  for (Vec2 t : {Vec2{10, 10}, Vec2{26, 10}, Vec2{10, 26}, Vec2{26.5f, 17}, Vec2{19, 26.5f}, Vec2{10, 18.5f}})
    c.solid(c.prop("Tree", shared().tree, {t.x, 0, t.y}, t.x * 13, Vec3(1), &park), {0.4f, 3, 0.4f}, {0, 1.5f, 0});
  for (Vec2 b : {Vec2{15, 9.5f}, Vec2{9.5f, 13}})
    c.solid(c.prop("Bench", shared().bench, {b.x, 0, b.y}, b.x < 10 ? 90.0f : 0.0f, Vec3(1), &park), {1.8f, 0.9f, 0.5f},
            {0, 0.45f, 0});

  // The fountain: a stone rim round a pool; the water is a trigger just below the rim.
  eng::GameObject& fountain = c.e.createObject("Fountain", &park);
  fountain.setTag("Water");
  fountain.transform().setPosition({kFountain.x, 0, kFountain.y});
  fountain.addComponent<eng::BoxCollider>(
      eng::BoxColliderDef{.size = {kFountainRadius * 1.4f, 0.6f, kFountainRadius * 1.4f},
                          .center = {0, 0.3f, 0},
                          .material = {.isTrigger = true}});
  std::vector<m::Part> rim;
  for (int i = 0; i < 16; ++i) {
    const float a = glm::radians(i * 22.5f);
    // Each stone is 0.5 across the rim and 1.5 along it. The yaw is the negative of the angle
    // because a positive turn about Y runs from +X towards -Z, while the positions run from +X
    // towards +Z.
    rim.push_back(part({std::cos(a) * kFountainRadius, 0.3f, std::sin(a) * kFountainRadius}, {0.5f, 0.6f, 1.5f},
                       Color::rgb(200, 196, 186), {0, -i * 22.5f, 0}));
  }
  rim.push_back({m::cylinder({.radius = 0.35f, .height = 1.6f, .segments = 10}), m::trs({0, 0.8f, 0}),
                 Color::rgb(210, 206, 196)});
  rim.push_back({m::cylinder({.radius = 1.0f, .height = 0.15f, .segments = 14}), m::trs({0, 1.6f, 0}),
                 Color::rgb(210, 206, 196)});
  c.prop("FountainRim", m::merge(rim, "fountainrim"), Vec3(0), 0, Vec3(1), &fountain);
  noShadow(c.prop(
      "FountainWater",
      m::cylinder({.radius = kFountainRadius, .height = 0.02f, .segments = 24, .color = Color::rgb(80, 160, 210)}),
      {0, 0.45f, 0}, 0, Vec3(1), &fountain, c.water));
  noShadow(c.prop("FountainSpout",
                  m::cone({.radius = 0.5f, .height = 1.2f, .segments = 10, .color = Color::rgb(190, 225, 250)}),
                  {0, 2.2f, 0}, 0, Vec3(1), &fountain, c.halo));
}

void buildConstructionSite(Context& c) {
  eng::GameObject& site = c.group("ConstructionSite");
  // The pit: sides and a floor that hold what falls in; its floor ends the goat's session.
  std::vector<m::Part> walls;
  const float h = kPitHalf;
  // Positions are relative to the pit's object, which sits at half depth. The walls stand just
  // outside the opening, and the first two are longer by 1 to close the corners.
  const struct {
    Vec3 pos, size;
  } sides[] = {{{-h - 0.25f, 0, 0}, {0.5f, kPitDepth, 2 * h + 1}},
               {{h + 0.25f, 0, 0}, {0.5f, kPitDepth, 2 * h + 1}},
               {{0, 0, -h - 0.25f}, {2 * h, kPitDepth, 0.5f}},
               {{0, 0, h + 0.25f}, {2 * h, kPitDepth, 0.5f}}};
  eng::GameObject& pit = c.e.createObject("ConstructionPit", &site);
  pit.transform().setPosition({kPit.x, -kPitDepth / 2, kPit.y});
  for (const auto& s : sides) {
    // The walls are drawn as one merged mesh, but each side keeps its own object and collider.
    walls.push_back(part(s.pos, s.size, Color::rgb(120, 96, 70)));
    eng::GameObject& w = c.e.createObject("PitSide", &pit);
    w.transform().setLocalPosition(s.pos);
    c.solid(w, s.size);
  }
  // Half of the floor's thickness is added to the depth, which puts its upper face exactly at
  // -kPitDepth.
  walls.push_back(part({0, -kPitDepth / 2 - 0.25f, 0}, {2 * h, 0.5f, 2 * h}, Color::rgb(80, 64, 50)));
  eng::GameObject& bottom = c.e.createObject("PitFloor", &pit);
  bottom.transform().setLocalPosition({0, -kPitDepth / 2 - 0.25f, 0});
  c.solid(bottom, {2 * h, 0.5f, 2 * h});
  c.prop("PitWalls", m::merge(walls, "pit"), Vec3(0), 0, Vec3(1), &pit);
  eng::GameObject& fail = c.e.createObject("PitFail", &pit);
  fail.setTag("LevelFailTrigger");
  // Lowered by 0.5 and 1.5 shorter than the pit, the trigger starts 1.25 below the street and ends
  // 0.25 above the floor. Something at the brink does not touch it, but a fall does. kPitDepth has
  // to be more than 1.5.
  fail.transform().setLocalPosition({0, -0.5f, 0});
  fail.addComponent<eng::BoxCollider>(
      eng::BoxColliderDef{.size = {2 * h - 0.2f, kPitDepth - 1.5f, 2 * h - 0.2f}, .material = {.isTrigger = true}});

  // Sand heaps and a site cabin round it.
  const MeshPtr sand =
      m::sphere({.radius = 1.6f, .segments = 9, .rings = 5, .flat = true, .color = Color::rgb(214, 186, 120)});
  // The heap is a flattened sphere sunk into the ground: 1.6 * 0.8 - 0.6 leaves 0.68 showing.
  c.prop("SandHeap", sand, {-25, -0.6f, -12}, 0, {1, 0.8f, 1}, &site);
  c.prop("SandHeap", sand, {-11.5f, -0.7f, -25}, 40, {0.8f, 0.7f, 0.9f}, &site);
  const MeshPtr cabin = m::merge({part({0, 1.3f, 0}, {5, 2.6f, 2.6f}, Color::rgb(240, 180, 40)),
                                  part({0, 2.65f, 0}, {5.2f, 0.1f, 2.8f}, Color::rgb(90, 90, 90)),
                                  part({-1.2f, 1.6f, -1.32f}, {1.2f, 0.8f, 0.06f}, kGlass),
                                  part({1.3f, 1.1f, -1.32f}, {0.9f, 2.0f, 0.06f}, Color::rgb(120, 90, 30))},
                                 "cabin");
  // Turned by 180 so that the window and door, modelled on the -Z side, face +Z.
  c.solid(c.prop("SiteCabin", cabin, {-18, 0, -26}, 180, Vec3(1), &site), {5, 2.6f, 2.6f}, {0, 1.3f, 0});
}

void buildHarbour(Context& c) {
  eng::GameObject& harbour = c.e.createObject("Harbour", &c.root);
  harbour.setTag("Water");
  // Falling off the quay lands in the water's body, and on the seabed inside it: whatever falls
  // in stays in the world, at rest where the player can see it.
  const float width = 2 * kSideEdge + 40, out = kQuayEdge - kSeaWall;
  // The trigger is 5 high round y = -3.5, so it spans -6 to -1 and its top is 0.2 above the
  // visible water. Children placed in local coordinates add 3.5 to undo this height.
  harbour.transform().setPosition({0, -3.5f, (kQuayEdge + kSeaWall) / 2});
  harbour.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {width, 5, out}, .material = {.isTrigger = true}});
  // The sea reaches into the fog; its surface sits 1.2 below the quay, its floor at kSeabed.
  const float zFar = -250, zCentre = (kQuayEdge + zFar) / 2, zLocal = zCentre - (kQuayEdge + kSeaWall) / 2;
  noShadow(c.prop("HarbourWater", m::box({.size = {400, 0.05f, kQuayEdge - zFar}, .color = Color::rgb(60, 130, 170)}),
                  {0, -1.2f + 3.5f, zLocal}, 0, Vec3(1), &harbour, c.water));
  noShadow(c.prop("HarbourFloor", m::box({.size = {400, 0.1f, kQuayEdge - zFar}, .color = Color::rgb(62, 84, 86)}),
                  {0, kSeabed - 0.05f + 3.5f, zLocal}, 0, Vec3(1), &harbour));
  eng::GameObject& seabed = c.e.createObject("Seabed", &harbour);
  seabed.setTag("ground");
  // The upper face comes out at kSeabed, level with the drawn floor. Moving the centre by 10 and
  // adding 20 to the length keeps the near edge at the quay and extends the far one 20 beyond the
  // sea wall.
  seabed.transform().setPosition({0, kSeabed - 1, (kQuayEdge + kSeaWall) / 2 - 10});
  seabed.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {width, 2, out + 20}});

  std::vector<m::Part> quay{
      part({0, kSeabed / 2, kQuayEdge - 0.2f}, {2 * kSideEdge, -kSeabed + 0.1f, 0.4f}, Color::rgb(150, 146, 138)),
      part({0, 0.04f, kQuayEdge + 0.3f}, {2 * kSideEdge, 0.08f, 0.6f}, Color::rgb(236, 200, 60))};
  // Nine bollards, each a post with a wider cap. The step of 12.5 is exact in floating point, so
  // the one at 50 is not lost to rounding.
  for (float x = -50; x <= 50; x += 12.5f) {
    quay.push_back({m::cylinder({.radius = 0.22f, .height = 0.5f, .segments = 10}),
                    m::trs({x, 0.25f, kQuayEdge + 0.5f}), Color::rgb(50, 54, 60)});
    quay.push_back({m::cylinder({.radius = 0.28f, .height = 0.08f, .segments = 10}),
                    m::trs({x, 0.5f, kQuayEdge + 0.5f}), Color::rgb(50, 54, 60)});
  }
  c.prop("Quay", m::merge(quay, "quay"), Vec3(0), 0, Vec3(1));

  // The promenade's seaward half: trees, and benches looking out to sea, clear of the middle
  // where the goat starts and the vehicles stand.
  eng::GameObject& front = c.group("Seafront");
  const float treeLine = kQuayEdge + 7, benchLine = kQuayEdge + 4;
  for (float x : {-46.0f, -30.0f, -14.0f, 14.0f, 30.0f, 46.0f})
    c.solid(c.prop("Tree", shared().tree, {x, 0, treeLine}, x * 13, Vec3(1), &front), {0.4f, 3, 0.4f}, {0, 1.5f, 0});
  for (float x : {-38.0f, -22.0f, 22.0f, 38.0f})
    c.solid(c.prop("Bench", shared().bench, {x, 0, benchLine}, 0, Vec3(1), &front), {1.8f, 0.9f, 0.5f}, {0, 0.45f, 0});
}

}  // namespace content::city
