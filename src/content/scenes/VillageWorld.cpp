// The village theme as the gameplay scene sees it: the world with its people and animals.
#include "content/characters/Characters.h"
#include "content/scenes/GameplayScene.h"
#include "content/village/Village.h"
#include "platform/physics/Collider.h"
#include "platform/render/StaticBatch.h"

namespace content {

WorldParts buildVillageWorld(eng::Engine& e) {
  VillageWorld v = buildVillage(e);
  // The village stands still until hit: drawn as merged cells, a piece leaving its cell once it moves.
  if (eng::GameObject* root = v.root.get()) eng::mergeStatic(e, *root);
  for (size_t i = 0; i < v.pedestrians.size(); ++i) {
    const Spawn& s = v.pedestrians[i];
    const bool walks = !s.pathName.empty();
    buildPedestrian(e, {.position = s.at.position,
                        .yaw = s.at.yaw,
                        .style = static_cast<int>(i),
                        .walk = walks,
                        .idle = !walks,
                        .path = s.pathName});
  }
  for (const Spawn& s : v.sheep) {
    std::vector<eng::Vec3> route;
    if (eng::GameObject* path = s.path.get())
      for (eng::GameObject* p : path->children()) route.push_back(p->transform().position());
    buildSheep(e, {.position = s.at.position, .route = route});
  }
  int coat = 2;
  for (const Placement& p : v.rivalGoats)
    buildRivalGoat(e, {.position = p.position, .yaw = p.yaw, .coat = coat++ % 5 + 1});

  // Far below the ground: a goat that ever drops out of the world ends its session like a fall,
  // rather than falling for ever.
  eng::GameObject& floor = e.createObject("WorldFloor");
  floor.setTag("LevelFailTrigger");
  floor.transform().setPosition({0, -40, 0});
  floor.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {2000, 10, 2000}, .material = {.isTrigger = true}});

  WorldParts parts;
  parts.goatStart = v.goatStart.position + eng::Vec3(0, 0.05f, 0);
  parts.goatYaw = v.goatStart.yaw;
  parts.carPosition = v.carParking.position + eng::Vec3(0, 0.3f, 0);
  parts.carYaw = v.carParking.yaw;
  parts.bikePosition = v.bikeParking.position + eng::Vec3(0, 0.3f, 0);
  parts.bikeYaw = v.bikeParking.yaw;
  parts.envSets = v.envSets;
  return parts;
}

eng::GameObject& buildPlayerGoat(eng::Engine& e, int number, eng::Vec3 position, float yaw) {
  return buildGoat(e, {.number = number, .position = position, .yaw = yaw});
}

eng::GameObject& buildLoadingHead(eng::Engine& e) { return buildGoatHead(e, {.yaw = 180, .scale = 1.3f}); }

}  // namespace content
