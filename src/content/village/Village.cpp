// The village's layout: where everything stands, the routes, the respawn queue with its templates,
// and the village's look.
#include "content/village/Village.h"

#include <cmath>

#include "content/props/WorldLook.h"
#include "content/village/VillageParts.h"
#include "content/village/VillageProps.h"
#include "platform/core/WaypointPath.h"
#include "world/ObjectsHandler.h"

namespace content {

namespace {

using namespace village;
using eng::Vec2;

struct Place {
  const char* tpl;  // template name
  float x, z, yaw;
};

// Every smashable object of the village. Kinds that tasks count (fruit shops, carts, banana trees,
// sunflowers) are spread over the map so every task can be won wherever the player roams.
std::vector<Place> layout() {
  std::vector<Place> v = {
      // The market street east of the square, and fruit stalls elsewhere.
      {"mp_FruitBox", 14, 7, 0},
      {"mp_FruitBox", 22, 7, 0},
      {"mp_FruitBox", 30, 7, 0},
      {"mp_FruitBox", 18, -7, 180},
      {"mp_FruitBox", 34, -7, 180},
      {"mp_FruitBox", -13, 7.5f, 0},
      {"mp_FruitBox", 50, 44, 225},
      {"mp_FruitBox", -44, 9, 0},
      {"mp_FruitBox", 6.5f, -30, 90},
      {"mp_FruitBox", -6.5f, 28, -90},
      // Carts.
      {"mp_Cart", 40, -5, 10},
      {"mp_Cart", -9, -17, 30},
      {"mp_Cart", -21, 5.5f, 90},
      {"mp_Cart", 47, 51, 20},
      {"mp_Cart", -50, 5, 60},
      {"mp_Cart", 6.5f, 42, 0},
      {"mp_Cart", -6.5f, -42, 180},
      {"mp_Cart", 25, 20, 45},
      {"mp_Cart", -32, -40, 10},
      {"mp_Cart", 50, 4.5f, 90},
      // Banana trees: the orchard and a few loners.
      {"mp_BananaTree", 8, 13, 20},
      {"mp_BananaTree", -58, 36, 0},
      {"mp_BananaTree", 57, 30, 40},
      {"mp_BananaTree", -9, -25, 80},
      // Grape vines beside the orchard.
      {"mp_Grapes", -39, 19, 90},
      {"mp_Grapes", -39, 26, 90},
      {"mp_Grapes", -39, 33, 90},
      {"mp_Grapes", 16, 28, 0},
      // Sunflowers: the farm field and the gardens.
      {"mp_SunFlower", 14, -27, 180},
      {"mp_SunFlower", 16, -27.5f, 180},
      {"mp_SunFlower", -56, -4, 90},
      {"mp_SunFlower", 12, 62, 200},
      // Pumpkins and cabbages in the vegetable plots.
      {"mp_Pumpkin", 33, -19, 0},
      {"mp_Pumpkin", 37, -23, 60},
      {"mp_Pumpkin", 33, -27, 120},
      {"mp_Pumpkin", 60, 40, 20},
      {"mp_Pumpkin", -46, -30, 0},
      {"mp_Pumpkin", 26, 58, 40},
      {"mp_Cabbage", 37, -30, 0},
      {"mp_Cabbage", 30.5f, -31, 30},
      {"mp_Cabbage", 40, -26, 60},
      {"mp_Cabbage", 62, 45, 0},
      {"mp_Cabbage", 58, 44, 45},
      {"mp_Cabbage", -62, 30, 20},
      // Roses by the gates and the square.
      {"mp_RedFlower", 16.5f, 14.5f, 0},
      {"mp_RedFlower", 23.5f, 14.5f, 0},
      {"mp_RedFlower", 18.5f, -14.5f, 0},
      {"mp_RedFlower", 25.5f, -14.5f, 0},
      {"mp_RedFlower", -47, 34, 0},
      {"mp_RedFlower", -7, -7.5f, 0},
      // Wood piles, pots, barrels and buckets.
      {"mp_WoodBunch", -19, -57, 30},
      {"mp_WoodBunch", -60, -4, 90},
      {"mp_WoodBunch", 58, 26, 0},
      {"mp_WoodBunch", 52, 58, 45},
      {"mp_WoodBunch", -22, 64, 10},
      {"mp_Pot", 7.5f, 8.5f, 0},
      {"mp_Pot", -7.5f, -9, 0},
      {"mp_Pot", 17, 15.8f, 0},
      {"mp_Pot", 24.5f, -16, 0},
      {"mp_Pot", -46, 13, 0},
      {"mp_Pot", 14, 52, 0},
      {"mp_Barrel", 37, 8.5f, 0},
      {"mp_Barrel", 11, 8.8f, 0},
      {"mp_Barrel", -51, 14, 0},
      {"mp_Barrel", 54.5f, 47.5f, 0},
      {"mp_Barrel", -10, -57, 0},
      {"mp_Barrel", 8, 48, 0},
      {"mp_Barrel", -55, -9, 0},
      {"mp_Barrel", 18, -50, 0},
      {"mp_WoodenBucket", 2.2f, 0.8f, 0},
      {"mp_WoodenBucket", -52.5f, 16, 0},
      {"mp_WoodenBucket", 55.5f, 52, 0},
      {"mp_WoodenBucket", 25, 21, 0},
      {"mp_WoodenBucket", -20, 51, 0},
      // Crates and fruit boxes round the market and the yards.
      {"mp_WoodenBox", 12, 9.6f, 10},
      {"mp_WoodenBox", 24.5f, -9.2f, 0},
      {"mp_WoodenBox", 39.5f, 5.5f, 20},
      {"mp_WoodenBox", 52.5f, 42, 0},
      {"mp_WoodenBox", -44, -4, 30},
      {"mp_WoodenBox", 6.5f, 50, 0},
      {"mp_WoodenBox", -6.5f, -52, 45},
      {"mp_WoodenBox", 30, 62, 0},
      {"mp_WoodenBox1", 13, -9.6f, 0},
      {"mp_WoodenBox1", 41, -9, 20},
      {"mp_WoodenBox1", -47.5f, 5.5f, 0},
      {"mp_WoodenBox1", 54, 61, 30},
      {"mp_WoodenBox2", 28.8f, 9.6f, 0},
      {"mp_WoodenBox2", -11, -20.5f, 60},
      {"mp_WoodenBox2", 48, 56, 0},
      {"mp_WoodenBox2", -30, 60, 15},
      {"mp_WoodenBox3", 21, -9.8f, 0},
      {"mp_WoodenBox3", -62.5f, 2, 0},
      {"mp_WoodenBox3", 60, -12, 20},
      {"mp_WoodenBox3", 9, 60, 0},
      {"mp_AppleBox", 16.4f, 8.9f, 0},
      {"mp_AppleBox", 32, -9.2f, 0},
      {"mp_AppleBox", -11, 9.8f, 0},
      {"mp_AppleBox", 52, 40.5f, 45},
      {"mp_WaterMelonBox", 20, 9.2f, 0},
      {"mp_WaterMelonBox", 36.5f, -9.4f, 0},
      {"mp_WaterMelonBox", -42, 11.2f, 0},
      {"mp_MangoBox", 27.5f, -9.2f, 0},
      {"mp_MangoBox", -15.2f, 9.8f, 0},
      {"mp_MangoBox", 48, 46.5f, 45},
      {"mp_CartWheel", 41.8f, -3, 80},
      {"mp_CartWheel", -7.4f, -19, 20},
      {"mp_CartWheel", 45.5f, 52.5f, 90},
      {"mp_CartWheel", 27.2f, 18.5f, 30},
      {"mp_CartWheel", -52, 3.5f, 10},
      // Coin boxes in the quieter corners.
      {"CoinBox", 0.5f, 70, 0},
      {"CoinBox", -70, -42, 30},
      {"CoinBox", 66, 66, 45},
      {"CoinBox", -6, -64, 0},
      {"CoinBox", 40, -40, 20},
      {"CoinBox", -42, 42, 60},
  };
  // The orchard.
  // NOLINTNEXTLINE(bugprone-integer-division): i / 3 is the row
  for (int i = 0; i < 9; ++i) v.push_back({"mp_BananaTree", -15.0f - (i % 3) * 8, 19.0f + (i / 3) * 7, i * 40.0f});
  // The farm's sunflower field, two rows facing the lane.
  // NOLINTNEXTLINE(bugprone-integer-division): i / 6 is the row
  for (int i = 0; i < 12; ++i) v.push_back({"mp_SunFlower", 40.0f + (i % 6) * 2.4f, 33.0f + (i / 6) * 2.6f, 225});
  // The sheep paddock's fence, with a gate in its north side, and a fence by the field.
  const float lo = -26, hi = -12;
  for (int i = 0; i < 7; ++i) {
    const float t = lo + 1 + i * 2;
    if (i != 3) v.push_back({"mp_Fence", t, hi, 0});
    v.push_back({"mp_Fence", t, lo, 180});
    // The sides stand a little outside, so corner posts do not meet.
    v.push_back({"mp_Fence", lo - 0.3f, t, 90});
    v.push_back({"mp_Fence", hi + 0.3f, t, -90});
  }
  for (int i = 0; i < 4; ++i) v.push_back({"mp_Fence", 38, 31.0f + i * 2, 90});
  return v;
}

struct Field {
  const char* name;
  const eng::Template* ObjectsHandler::*member;
};

const Field kFields[] = {
    {"mp_WoodenBox", &ObjectsHandler::mp_WoodenBox},
    {"mp_AppleBox", &ObjectsHandler::mp_AppleBox},
    {"mp_WaterMelonBox", &ObjectsHandler::mp_WaterMelonBox},
    {"mp_MangoBox", &ObjectsHandler::mp_MangoBox},
    {"mp_Cart", &ObjectsHandler::mp_Cart},
    {"mp_CartWheel", &ObjectsHandler::mp_CartWheel},
    {"mp_BananaTree", &ObjectsHandler::mp_BananaTree},
    {"mp_Fence", &ObjectsHandler::mp_Fence},
    {"mp_Grapes", &ObjectsHandler::mp_Grapes},
    {"mp_Pumpkin", &ObjectsHandler::mp_Pumpkin},
    {"mp_Cabbage", &ObjectsHandler::mp_Cabbage},
    {"mp_SunFlower", &ObjectsHandler::mp_SunFlower},
    {"mp_RedFlower", &ObjectsHandler::mp_RedFlower},
    {"mp_WoodBunch", &ObjectsHandler::mp_WoodBunch},
    {"mp_Pot", &ObjectsHandler::mp_Pot},
    {"mp_FruitBox", &ObjectsHandler::mp_FruitBox},
    {"mp_Barrel", &ObjectsHandler::mp_Barrel},
    {"mp_WoodenBucket", &ObjectsHandler::mp_WoodenBucket},
    {"mp_WoodenBox1", &ObjectsHandler::mp_WoodenBox1},
    {"mp_WoodenBox2", &ObjectsHandler::mp_WoodenBox2},
    {"mp_WoodenBox3", &ObjectsHandler::mp_WoodenBox3},
};

Spawn loop(eng::Engine& e, eng::GameObject& parent, const std::string& name, const std::vector<Vec2>& pts) {
  eng::GameObject& path = e.createObject(name, &parent);
  auto& wp = path.addComponent<eng::WaypointPath>();
  wp.pathName = name;
  wp.closed = true;
  for (size_t i = 0; i < pts.size(); ++i)
    e.createObject("Point" + std::to_string(i), &path).transform().setPosition(onGround(pts[i].x, pts[i].y));
  const Vec2 d = pts.size() > 1 ? pts[1] - pts[0] : Vec2(0, 1);
  return {.at = {onGround(pts[0].x, pts[0].y), glm::degrees(std::atan2(d.x, d.y))}, .pathName = name, .path = path};
}

std::vector<Vec2> circle(Vec2 c, float r, int n, float phase = 0) {
  std::vector<Vec2> v;
  for (int i = 0; i < n; ++i) {
    const float a = phase + i * 6.2831853f / n;
    v.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return v;
}

props::WorldLook look() {
  return {.sky = palette::kSky,
          .fogStart = 55,
          .fogEnd = 210,
          .ambientSky = Color::rgb(180, 202, 230),
          .ambientGround = Color::rgb(118, 106, 84),
          .ambientIntensity = 0.9f,
          .sunAngles = {48, 32, 0},
          .sunColor = Color::rgb(255, 244, 224),
          .sunIntensity = 1.05f,
          .shadowStrength = 0.65f,
          .shadowDistance = 70};
}

}  // namespace

float villageGroundHeight(float x, float z) { return groundHeight(x, z); }

PlayArea villagePlayArea() { return {Vec2(-kWallLine), Vec2(kWallLine)}; }

void registerVillageTemplates(eng::Engine& e) { registerPropTemplates(e); }

VillageWorld buildVillage(eng::Engine& e, const VillageOptions& opt) {
  registerVillageTemplates(e);
  VillageWorld w;
  eng::GameObject& root = e.createObject("Village");
  w.root = root;
  Context c{.e = e,
            .root = root,
            .painted = eng::makeMaterial({.name = "Village"}),
            .glow = eng::makeMaterial({.name = "VillageGlow", .unlit = true}),
            .water = eng::makeMaterial(
                {.name = "VillageWater", .color = Color::rgb(255, 255, 255, 0.78f), .transparent = true}),
            .halo = eng::makeMaterial({.name = "VillageHalo", .unlit = true, .transparent = true})};

  props::applyLook(e, root, look());

  buildGround(c);
  buildRoads(c);
  buildPond(c);
  buildQuarry(c);
  buildPlaza(c);
  buildFields(c);
  // Houses face the road they stand by; the outer ring faces the square.
  buildHouse(c, {20, 24}, {0, -1}, 0);
  buildHouse(c, {22, -24}, {0, 1}, 2);
  const Vec2 outer[] = {{16, 57},   {-20, 57}, {-63, -13}, {63, 14}, {22, -59},
                        {-37, -63}, {-62, 48}, {-77, 18},  {75, -20}};
  for (size_t i = 0; i < std::size(outer); ++i)
    buildHouse(c, outer[i], -glm::normalize(outer[i]), static_cast<int>(i + 1));
  buildBarn(c, {62, 58}, -glm::normalize(Vec2(62, 58)));
  if (opt.scenery) buildScenery(c);
  buildBonfire(c, {-14, -62});
  buildGrassMeadow(c, {-52, -46});
  if (opt.glowMarkers)
    for (Vec2 g : {Vec2{0, 24}, Vec2{-40, 2}, Vec2{45, 45}, Vec2{-22, -45}, Vec2{44, -26}})
      buildGlowMarker(c, onGround(g.x, g.y));

  // The environment sets start as "ENV0" shows them; the zones on the ring road switch them.
  const std::array<eng::GameObject*, 8> sets = buildEnvironmentSets(c);
  for (int i = 0; i < 8; ++i) {
    w.envSets[i] = *sets[i];
    sets[i]->setActive(i == 0 || i == 1 || i == 3);
  }
  if (!opt.scenery)
    for (eng::GameObject* s : sets)
      for (eng::GameObject* ch : s->children()) e.destroy(*ch);
  buildEnvironmentZones(c);

  // The respawn queue and its templates; every smashable object stands under it.
  eng::GameObject& handlerObj = e.createObject("ObjectsHandler", &root);
  auto& handler = handlerObj.addComponent<ObjectsHandler>();
  for (const Field& f : kFields) handler.*f.member = e.findTemplate(f.name);
  w.objectsHandler = handlerObj;
  for (const Place& p : layout())
    if (const eng::Template* t = e.findTemplate(p.tpl))
      e.instantiate(*t, onGround(p.x, p.z), eng::quatFromEuler({0, p.yaw, 0}), &handlerObj);

  // Where the actors go.
  eng::GameObject& routes = c.group("Routes");
  const std::vector<std::vector<Vec2>> walks = {
      circle({0, 0}, 11.5f, 10),
      {{10, 1.8f}, {38, 1.8f}, {38, -1.8f}, {10, -1.8f}},
      {{2.4f, 12}, {2.4f, 40}, {-2.4f, 40}, {-2.4f, 12}},
      {{-12, 2.4f}, {-40, 2.4f}, {-40, -2.4f}, {-12, -2.4f}},
      {{4.4f, -34}, {4.4f, -56}, {5.4f, -56}, {5.4f, -34}},  // along the south road, off the carriageway
      circle({0, 0}, kRingRoadRadius, 20),
  };
  for (size_t i = 0; i < walks.size(); ++i) {
    const std::string name = "PedestrianPath" + std::to_string(i);
    w.pedestrians.push_back(loop(e, routes, name, walks[i]));
    w.pedestrianPaths.push_back(name);
  }
  const Vec2 paddock{-19, -19};
  for (int i = 0; i < 5; ++i) {
    const std::string name = "SheepPath" + std::to_string(i);
    const Vec2 centre = paddock + Vec2(std::cos(i * 1.26f), std::sin(i * 1.26f)) * 2.0f;
    w.sheep.push_back(loop(e, routes, name, circle(centre, 2.2f + 0.4f * (i % 3), 5, i * 0.7f)));
    w.sheepPaths.push_back(name);
  }
  for (Vec2 g : {Vec2{46, 28}, Vec2{-34, 40}, Vec2{36, -38}})
    w.rivalGoats.push_back({onGround(g.x, g.y), yawFacing(g) + 180});

  // The goat starts on the south road looking up it to the square, the car and the bike beside it.
  // It stands off the road's middle, so a run straight ahead passes the well on its west side
  // (once it stood in line with it and ran into it within a second) and goes on up the north road.
  w.goatStart = {onGround(-2, -30), 0};
  w.carParking = {onGround(8, -22), 0};  // clear of the start's fruit stall, out of boarding reach
  w.bikeParking = {onGround(-9, -33), 0};
  return w;
}

}  // namespace content
