// The city theme's world: a compact block of streets (a ring road round four blocks, crossed by two
// avenues) with asphalt, lanes, zebra crossings, kerbs and pavements; shops and flats round it; a
// park with a fountain pool; a construction site with an open pit; a quay on the harbour to the
// south; traffic cars on looped routes; every smashable city kind placed from its template along
// kerbs and by the doors; glow pick-ups and a blast zone. The gameplay scene adds the goats,
// vehicles, camera, interface and controllers.
//
// Names and tags it creates (binding scene data):
//   tags: "ground" (the streets and blocks, the seabed), "Static" (buildings, walls, the pit's sides),
//         "Water" (the fountain pool and the harbour), "LevelFailTrigger" (the pit's floor and the
//         floor far below the world), "Car" (traffic cars), the city pieces' tags ("MailBox",
//         "StreetSign", "GarbageCollector", "PaperBox", "Dustbin", "GarbageBag", "PathBlocker",
//         "WoodenCart", "Barricade", "FireHydrant", "StreetLamp", "Bicycle", "TrafficLight"), and
//         "CoinBox".
//   objects: "City" (root), "ObjectsHandler", "Directional Light", "Ground", "Fountain",
//         "Harbour" (its floor "Seabed"), "ConstructionPit", "Grass" (a BlastEffect zone), "GlowMarker"s,
//         "TrafficCar"s.
//   templates: one per city kind, named after the ObjectsHandler field ("mp_CITY_MailBox", ...).
//   waypoint paths: "TrafficRoute0".. (one closed loop per traffic car, in its lane),
//         "CityWalk0".."CityWalk4" (pavement loops).
#pragma once

#include <string>
#include <vector>

#include "content/PlayArea.h"
#include "platform/core/Engine.h"

namespace content {

struct CityPlacement {
  eng::Vec3 position{0};
  float yaw = 0;  ///< degrees; 0 faces +Z
};

struct CityWorld {
  eng::ObjectRef root;  ///< "City"
  CityPlacement goatStart, carParking, bikeParking;
  eng::ObjectRef objectsHandler;  ///< the ObjectsHandler's object, its templates set
  std::vector<eng::ObjectRef> trafficCars;
  struct Walker {
    CityPlacement at;
    std::string pathName;  ///< "" stands
  };
  std::vector<Walker> pedestrians;
};

/// Registers the city's object templates (one per city kind) and the coin box; idempotent.
void registerCityTemplates(eng::Engine& e);
/// Builds the city into the active scene (call from a scene builder): render settings, the
/// "Directional Light", the streets, the smashable objects and the traffic.
CityWorld buildCity(eng::Engine& e);
/// Inside the city's boundary walls (the harbour, south of the quay, is inside too).
PlayArea cityPlayArea();

}  // namespace content
