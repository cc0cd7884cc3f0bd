// The city theme as the gameplay scene sees it: the world with its people and traffic.
#include "content/characters/Characters.h"
#include "content/city/City.h"
#include "content/scenes/GameplayScene.h"
#include "platform/render/StaticBatch.h"

namespace content {

WorldParts buildCityWorld(eng::Engine& e) {
  CityWorld c = buildCity(e);
  // The streets stand still until hit: drawn as merged cells, a piece leaving its cell once it
  // moves (the traffic leaves at its first step).
  if (eng::GameObject* root = c.root.get()) eng::mergeStatic(e, *root);
  for (size_t i = 0; i < c.pedestrians.size(); ++i) {
    const CityWorld::Walker& p = c.pedestrians[i];
    const bool walks = !p.pathName.empty();
    buildPedestrian(e, {.position = p.at.position,
                        .yaw = p.at.yaw,
                        .style = static_cast<int>(i) + 2,
                        .walk = walks,
                        .idle = !walks,
                        .path = p.pathName});
  }
  WorldParts parts;
  parts.goatStart = c.goatStart.position + eng::Vec3(0, 0.05f, 0);
  parts.goatYaw = c.goatStart.yaw;
  parts.carPosition = c.carParking.position + eng::Vec3(0, 0.3f, 0);
  parts.carYaw = c.carParking.yaw;
  parts.bikePosition = c.bikeParking.position + eng::Vec3(0, 0.3f, 0);
  parts.bikeYaw = c.bikeParking.yaw;
  return parts;
}

}  // namespace content
