// The village theme's world: a small open world (about 200 × 200 m) of dirt roads, houses with
// walled plots, an orchard, a farm, a sheep paddock, a pond, a quarry pit, a bonfire, a grass
// meadow, glow pick-ups, eight environment sets with their trigger zones, and every smashable
// village kind placed from its template. The gameplay scene adds the goats, vehicles, camera,
// interface and controllers; this module gives it the places and routes they need.
//
// Names and tags it creates (binding scene data):
//   tags: "ground" (terrain), "Static" (houses, walls, trees, rocks, boundary), "Water" (pond),
//         "LevelFailTrigger" (quarry pit), the smashable pieces' tags ("FruitBox", "FruitShop",
//         "Cart", "Wheel", "BananaTree", "Fence", "Pumpkin", "Cabbage", "RedFlower", "Grapes",
//         "Sunflower", "Wood", "Barrel", "Pot", "WoodenBucket", "WoodenBox", "CoinBox").
//   objects: "Village" (root), "ObjectsHandler", "Directional Light", "Ground", "Pond", "Quarry",
//         "Bonfire" (a BlastEffect bonfire zone), "Grass" (a BlastEffect zone), "GlowMarker"s,
//         "ENV0".."ENV7" (EnvironmentZone triggers), "EnvSet0".."EnvSet7" (the sets).
//   templates: one per kind, named after the ObjectsHandler field ("mp_FruitBox", ...), and
//         "CoinBox".
//   waypoint paths: "PedestrianPath0".."PedestrianPath5", "SheepPath0".."SheepPath4" (closed loops
//         whose points are the path object's children, at ground height).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/PlayArea.h"
#include "platform/core/Engine.h"

namespace content {

struct VillageOptions {
  bool glowMarkers = true;  ///< the pick-up markers
  bool scenery = true;      ///< trees, rocks, grass and the environment sets' decoration (lean fixtures turn it off)
};

/// A place on the ground: position (y = ground height) and yaw in degrees (0 faces +Z).
struct Placement {
  eng::Vec3 position{0};
  float yaw = 0;
};

struct Spawn {
  Placement at;
  std::string pathName;  ///< the route to walk ("" for none)
  eng::ObjectRef path;   ///< the route's WaypointPath object (its children are the points)
};

struct VillageWorld {
  eng::ObjectRef root;  ///< "Village"
  Placement goatStart;
  Placement carParking, bikeParking;      ///< on the ground; the scene builds the vehicles there
  std::array<eng::ObjectRef, 8> envSets;  ///< "EnvSet0".."EnvSet7", for EnvironmentController::ENV_Sets
  eng::ObjectRef objectsHandler;          ///< the ObjectsHandler's object, its templates set
  std::vector<Spawn> pedestrians;         ///< 6, each on its own loop
  std::vector<Spawn> sheep;               ///< a flock of 5 in the paddock, each with its own route
  std::vector<Placement> rivalGoats;      ///< 3 standing places
  std::vector<std::string> pedestrianPaths, sheepPaths;
};

/// Registers the village's object templates (one per smashable kind, and "CoinBox"); idempotent.
void registerVillageTemplates(eng::Engine& e);
/// Builds the village into the active scene (call from a scene builder). Sets the render settings
/// and adds the "Directional Light"; shows environment sets 0, 1 and 3 (as "ENV0" does).
VillageWorld buildVillage(eng::Engine& e, const VillageOptions& opt = {});

/// Height of the village's ground at (x, z).
float villageGroundHeight(float x, float z);
/// Inside the village's boundary walls.
PlayArea villagePlayArea();

}  // namespace content
