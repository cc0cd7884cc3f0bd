// The city's layout: where the street furniture stands, the traffic routes, the pavement walks,
// the respawn queue with its templates, and the city's look.
#include "content/city/City.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityParts.h"
#include "content/city/CityProps.h"
#include "content/props/Pieces.h"
#include "content/props/WorldLook.h"
#include "content/village/Village.h"
#include "content/village/VillageZones.h"
#include "platform/core/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "world/ObjectsHandler.h"

namespace content {

namespace {

using namespace city;
using eng::Color;

struct Place {
  std::string tpl;
  float x, z, yaw;
};

float facingYaw(Vec2 towards) { return props::yawFacing(towards); }

std::string sign(int n) { return "mp_CITY_StreetSign" + std::to_string(n); }

// Every smashable object of the city. Along each pavement: a sign, a lamp and now and then a
// hydrant by the kerb, and four things by the doors; traffic lights on two corners of every
// crossing; barricades and blockers round the pit. Bicycles, barricades, traffic lights and
// street lamps (the kinds tasks count) are spread so every task can be won.
std::vector<Place> layout() {
  static const char* kDoorCycle[] = {"mp_CITY_DustBin",           "mp_CITY_BiCycle",    "mp_CITY_MailBox",
                                     "mp_CITY_GarbbageBag",       "mp_CITY_PaperBox",   "mp_CITY_BiCycle",
                                     "mp_CITY_GarbbageCollector", "mp_CITY_WoodenCarte"};
  std::vector<Place> v;
  int side = 0, door = 0;
  for (float line : kRoadLines)
    for (int axis = 0; axis < 2; ++axis)  // 0: the road runs along Z at x = line; 1: along X at z = line
      for (float a : {-36.0f, 0.0f})
        for (float s : {-1.0f, 1.0f}) {
          // A point on this pavement, `t` along the road and `off` out from its centre line.
          auto at = [&](float t, float off) { return axis == 0 ? Vec2(line + s * off, t) : Vec2(t, line + s * off); };
          const Vec2 toRoad = axis == 0 ? Vec2(-s, 0) : Vec2(0, -s);
          const Vec2 along = axis == 0 ? Vec2(0, s) : Vec2(s, 0);
          const float road = facingYaw(toRoad);
          const Vec2 lamp = at(a + 18, kKerbLine), signAt = at(a + 11.5f, kKerbLine);
          v.push_back({"mp_CITY_StreetLamp", lamp.x, lamp.y, road});
          v.push_back({sign(side % 14 + 1), signAt.x, signAt.y, facingYaw(along)});
          if (side % 2 == 0) {
            const Vec2 h = at(a + 25, kKerbLine);
            v.push_back({"mp_CITY_FireHydrant", h.x, h.y, road});
          }
          for (float t : {10.5f, 15.0f, 21.5f, 26.0f}) {
            const Vec2 p = at(a + t, kDoorLine);
            v.push_back({kDoorCycle[door++ % std::size(kDoorCycle)], p.x, p.y, road});
          }
          ++side;
        }
  // Traffic lights on two corners of every crossing, looking into it.
  const float corner = kRoadHalfWidth + 0.8f;
  for (float x : kRoadLines)
    for (float z : kRoadLines)
      for (float d : {-1.0f, 1.0f})
        v.push_back({"mp_CITY_TrafficLight", x + d * corner, z + d * corner, facingYaw({-d, -d})});
  // The construction site: barricades round the pit, blockers at its corners.
  const float ring = kPitHalf + 1.6f;
  for (float d : {-1.2f, 1.2f}) {
    v.push_back({"mp_CITY_Barriacade", kPit.x + d, kPit.y - ring, 180});
    v.push_back({"mp_CITY_Barriacade", kPit.x + d, kPit.y + ring, 0});
    v.push_back({"mp_CITY_Barriacade", kPit.x - ring, kPit.y + d, 90});
    v.push_back({"mp_CITY_Barriacade", kPit.x + ring, kPit.y + d, -90});
  }
  for (float dx : {-1.0f, 1.0f})
    for (float dz : {-1.0f, 1.0f})
      v.push_back({"mp_CITY_PathBlocker", kPit.x + dx * (ring + 0.6f), kPit.y + dz * (ring + 0.6f), dx * dz * 45});
  // Roadworks on the promenade and a closed lane by the park.
  for (float x : {-30.0f, -26.0f, 26.0f, 30.0f}) v.push_back({"mp_CITY_Barriacade", x, -47, 0});
  v.push_back({"mp_CITY_PathBlocker", -40, -48, 90});
  v.push_back({"mp_CITY_PathBlocker", 40, -48, 90});
  // The park: a bicycle stand, bins by the benches, a wooden cart selling by the fountain.
  for (int i = 0; i < 4; ++i) v.push_back({"mp_CITY_BiCycle", 23.5f + i * 1.1f, 10.5f, 0});
  v.push_back({"mp_CITY_DustBin", 13, 9.3f, 0});
  v.push_back({"mp_CITY_DustBin", 9.3f, 15.5f, 0});
  v.push_back({"mp_CITY_WoodenCarte", 21, 12, 30});
  v.push_back({"mp_CITY_StreetLamp", 12, 21, 135});
  v.push_back({"mp_CITY_StreetLamp", 24, 24, -45});
  // Coin boxes in the quieter corners.
  for (Vec2 p : {Vec2{26, 26}, Vec2{-26, -26}, Vec2{-42, -50.5f}, Vec2{42, -50.5f}, Vec2{-8.5f, 30}, Vec2{31, -9}})
    v.push_back({"CoinBox", p.x, p.y, p.x * 7});
  return v;
}

struct Field {
  const char* name;
  const eng::Template* ObjectsHandler::*member;
};

const Field kFields[] = {
    {"mp_CITY_MailBox", &ObjectsHandler::mp_CITY_MailBox},
    {"mp_CITY_StreetSign1", &ObjectsHandler::mp_CITY_StreetSign1},
    {"mp_CITY_StreetSign2", &ObjectsHandler::mp_CITY_StreetSign2},
    {"mp_CITY_StreetSign3", &ObjectsHandler::mp_CITY_StreetSign3},
    {"mp_CITY_StreetSign4", &ObjectsHandler::mp_CITY_StreetSign4},
    {"mp_CITY_StreetSign5", &ObjectsHandler::mp_CITY_StreetSign5},
    {"mp_CITY_StreetSign6", &ObjectsHandler::mp_CITY_StreetSign6},
    {"mp_CITY_StreetSign7", &ObjectsHandler::mp_CITY_StreetSign7},
    {"mp_CITY_StreetSign8", &ObjectsHandler::mp_CITY_StreetSign8},
    {"mp_CITY_StreetSign9", &ObjectsHandler::mp_CITY_StreetSign9},
    {"mp_CITY_StreetSign10", &ObjectsHandler::mp_CITY_StreetSign10},
    {"mp_CITY_StreetSign11", &ObjectsHandler::mp_CITY_StreetSign11},
    {"mp_CITY_StreetSign12", &ObjectsHandler::mp_CITY_StreetSign12},
    {"mp_CITY_StreetSign13", &ObjectsHandler::mp_CITY_StreetSign13},
    {"mp_CITY_StreetSign14", &ObjectsHandler::mp_CITY_StreetSign14},
    {"mp_CITY_GarbbageCollector", &ObjectsHandler::mp_CITY_GarbageCollector},
    {"mp_CITY_PaperBox", &ObjectsHandler::mp_CITY_PaperBox},
    {"mp_CITY_DustBin", &ObjectsHandler::mp_CITY_DustBin},
    {"mp_CITY_GarbbageBag", &ObjectsHandler::mp_CITY_GarbageBag},
    {"mp_CITY_PathBlocker", &ObjectsHandler::mp_CITY_PathBlocker},
    {"mp_CITY_WoodenCarte", &ObjectsHandler::mp_CITY_WoodenCarte},
    {"mp_CITY_Barriacade", &ObjectsHandler::mp_CITY_Barricade},
    {"mp_CITY_FireHydrant", &ObjectsHandler::mp_CITY_FireHydrant},
    {"mp_CITY_StreetLamp", &ObjectsHandler::mp_CITY_StreetLamp},
    {"mp_CITY_BiCycle", &ObjectsHandler::mp_CITY_BiCycle},
    {"mp_CITY_TrafficLight", &ObjectsHandler::mp_CITY_TrafficLight},
};

/// A closed loop round a square of half-size `half` centred on the origin, its corners rounded,
/// counter-clockwise seen from above (or clockwise with `reverse`).
std::vector<Vec2> roundedSquare(float half, float radius, bool reverse) {
  std::vector<Vec2> pts;
  const Vec2 corners[4] = {{half - radius, half - radius},
                           {-(half - radius), half - radius},
                           {-(half - radius), -(half - radius)},
                           {half - radius, -(half - radius)}};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= 4; ++i) {
      const float a = (k * 90.0f + i * 22.5f) / props::kLayoutDegreesPerRadian;
      pts.push_back(corners[k] + Vec2(std::cos(a), std::sin(a)) * radius);
    }
  if (reverse) std::reverse(pts.begin(), pts.end());
  return pts;
}

/// The loop turned so that it starts at the point nearest `start`.
std::vector<Vec2> startingNear(std::vector<Vec2> pts, Vec2 start) {
  size_t best = 0;
  for (size_t i = 1; i < pts.size(); ++i)
    if (glm::distance(pts[i], start) < glm::distance(pts[best], start)) best = i;
  std::rotate(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(best), pts.end());
  return pts;
}

/// A straight-sided loop with a point every `step` along its sides, so a start can be chosen.
std::vector<Vec2> densify(const std::vector<Vec2>& pts, float step) {
  std::vector<Vec2> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    const int n = std::max(1, static_cast<int>(glm::distance(a, b) / step));
    for (int k = 0; k < n; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / n));
  }
  return out;
}

eng::GameObject& route(eng::Engine& e, eng::GameObject& parent, const std::string& name, const std::vector<Vec2>& pts) {
  eng::GameObject& path = e.createObject(name, &parent);
  auto& wp = path.addComponent<eng::WaypointPath>();
  wp.pathName = name;
  wp.closed = true;
  for (size_t i = 0; i < pts.size(); ++i)
    e.createObject("Point" + std::to_string(i), &path).transform().setPosition({pts[i].x, 0, pts[i].y});
  return path;
}

props::WorldLook look() {
  return {.sky = Color::rgb(172, 200, 224),
          .fogStart = 60,
          .fogEnd = 200,
          .ambientSky = Color::rgb(178, 194, 220),
          .ambientGround = Color::rgb(120, 112, 100),
          .ambientIntensity = 0.85f,
          .sunAngles = {52, 36, 0},
          .sunColor = Color::rgb(255, 242, 222),
          .sunIntensity = 1.0f,
          .shadowStrength = 0.6f,
          .shadowDistance = 70};
}

}  // namespace

void registerCityTemplates(eng::Engine& e) {
  city::registerPropTemplates(e);
  registerVillageTemplates(e);  // the coin box
}

PlayArea cityPlayArea() { return {{-(kSideEdge - 1), kSeaWall}, {kSideEdge - 1, kNorthEdge - 1}}; }

CityWorld buildCity(eng::Engine& e) {
  registerCityTemplates(e);
  CityWorld w;
  eng::GameObject& root = e.createObject("City");
  w.root = root;
  Context c{
      .e = e,
      .root = root,
      .painted = eng::makeMaterial({.name = "City"}),
      .glow = eng::makeMaterial({.name = "CityGlow", .unlit = true}),
      .water = eng::makeMaterial({.name = "CityWater", .color = Color::rgb(255, 255, 255, 0.8f), .transparent = true}),
      .halo = eng::makeMaterial(
          {.name = "CityHalo", .color = Color::rgb(255, 255, 255, 0.55f), .unlit = true, .transparent = true})};

  props::applyLook(e, root, look());

  city::buildGround(c);
  city::buildStreets(c);
  city::buildBuildings(c);
  city::buildPark(c);
  city::buildConstructionSite(c);
  city::buildHarbour(c);
  village::buildGrassMeadow(c, {23, 24});
  for (Vec2 g : {Vec2{5, -44.5f}, Vec2{-18, -6.3f}, Vec2{18, 29.7f}, Vec2{-29.7f, 18}, Vec2{6.3f, 20}})
    village::buildGlowMarker(c, {g.x, 0, g.y});

  // Far below the ground: whatever drops out of the world ends the session like a fall.
  eng::GameObject& floor = e.createObject("WorldFloor", &root);
  floor.setTag("LevelFailTrigger");
  floor.transform().setPosition({0, -40, 0});
  floor.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {2000, 10, 2000}, .material = {.isTrigger = true}});

  // The respawn queue and its templates; every smashable object stands under it.
  eng::GameObject& handlerObj = e.createObject("ObjectsHandler", &root);
  auto& handler = handlerObj.addComponent<ObjectsHandler>();
  for (const Field& f : kFields) handler.*f.member = e.findTemplate(f.name);
  w.objectsHandler = handlerObj;
  for (const Place& p : layout())
    if (const eng::Template* t = e.findTemplate(p.tpl))
      e.instantiate(*t, {p.x, 0, p.z}, eng::quatFromEuler({0, p.yaw, 0}), &handlerObj);

  // Traffic: the ring road's outer lane one way round, and a loop round each block in the lanes
  // beside it the other way, so no two routes share a lane. Most cars start along the south side,
  // near the goat, each on a route of its own.
  eng::GameObject& routes = c.group("Routes");
  eng::GameObject& traffic = c.group("Traffic");
  const float outer = kRing + kLaneOffset, block = kRing / 2 - kLaneOffset;
  const struct {
    Vec2 centre;
    float half, radius;
    bool reverse;
    Vec2 start;
  } cars[] = {
      {{0, 0}, outer, 6, false, {-24, -outer}},   {{0, 0}, outer, 6, false, {6, -outer}},
      {{0, 0}, outer, 6, false, {30, -outer}},    {{-18, -18}, block, 3, true, {-12, -33.75f}},
      {{18, -18}, block, 3, true, {24, -33.75f}}, {{18, -18}, block, 3, true, {2.25f, -16}},
      {{-18, 18}, block, 3, true, {-2.25f, 10}},  {{18, 18}, block, 3, true, {20, 2.25f}},
  };
  for (size_t i = 0; i < std::size(cars); ++i) {
    const std::string name = "TrafficRoute" + std::to_string(i);
    std::vector<Vec2> loop = densify(roundedSquare(cars[i].half, cars[i].radius, cars[i].reverse), 3);
    for (Vec2& p : loop) p += cars[i].centre;
    route(e, routes, name, startingNear(loop, cars[i].start));
    w.trafficCars.push_back(buildTrafficCar(e, &traffic, name, static_cast<int>(i)));
  }

  // People walking the pavements round the four blocks and along the promenade.
  const float walk = kRoadHalfWidth + kPavement / 2;
  const Vec2 blocks[4] = {{-18, 18}, {18, 18}, {-18, -18}, {18, -18}};
  for (int i = 0; i < 4; ++i) {
    const float h = 18 - walk;
    const Vec2 b = blocks[i];
    std::vector<Vec2> pts = {b + Vec2(h, h), b + Vec2(-h, h), b + Vec2(-h, -h), b + Vec2(h, -h)};
    if (i % 2) std::reverse(pts.begin(), pts.end());
    const std::string name = "CityWalk" + std::to_string(i);
    route(e, routes, name, pts);
    const Vec2 d = pts[1] - pts[0];
    w.pedestrians.push_back({{{pts[0].x, 0, pts[0].y}, glm::degrees(std::atan2(d.x, d.y))}, name});
  }
  route(e, routes, "CityWalk4", {{-20, -46.5f}, {20, -46.5f}, {20, -47.5f}, {-20, -47.5f}});
  w.pedestrians.push_back({{{-20, 0, -46.5f}, 90}, "CityWalk4"});
  w.pedestrians.push_back({{{14, 0, 19}, 210}, ""});

  // The goat starts on the promenade looking up the avenue, the car and the bike beside it, the
  // quay far enough behind them that backing away from the start is not a fall.
  w.goatStart = {{0, 0, -49.5f}, 0};
  w.carParking = {{9, 0, -49}, 90};
  w.bikeParking = {{-8, 0, -49.5f}, 0};
  return w;
}

}  // namespace content
