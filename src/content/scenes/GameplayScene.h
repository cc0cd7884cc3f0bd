// The gameplay scenes ("Village_Theme", "Village_ThemeFreeMode", "City_Theme"): the world, the five
// goats, the vehicles, the camera, the head-up display and pages, and the session's controllers.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace content {

/// What a world builder hands back to the scene.
struct WorldParts {
  eng::Vec3 goatStart{0, 0.1f, 0};
  float goatYaw = 0;
  eng::Vec3 carPosition{6, 0.6f, 4};
  float carYaw = 0;
  eng::Vec3 bikePosition{-6, 0.6f, 4};
  float bikeYaw = 0;
  bool hasBike = true;
  std::array<eng::ObjectRef, 8> envSets{};
};

using WorldBuilder = std::function<WorldParts(eng::Engine&)>;
/// Makes goat `number` (1..5) at a place; returns its root (the object with the controller).
using GoatBuilder = std::function<eng::GameObject&(eng::Engine&, int number, eng::Vec3 position, float yaw)>;

struct GameplayBuilders {
  WorldBuilder village;
  WorldBuilder city;
  GoatBuilder goat;
};

void registerGameplayScenes(eng::Engine& e, const GameplayBuilders& builders);
/// Builds one gameplay scene into `e` now (tests use it with stand-in builders).
void buildGameplayScene(eng::Engine& e, const std::string& sceneName, const GameplayBuilders& builders);

/// The village with its people and animals; the city with its people and traffic; the goats of
/// the game; the animated goat head.
WorldParts buildVillageWorld(eng::Engine& e);
WorldParts buildCityWorld(eng::Engine& e);
eng::GameObject& buildPlayerGoat(eng::Engine& e, int number, eng::Vec3 position, float yaw);
eng::GameObject& buildLoadingHead(eng::Engine& e);

/// A flat meadow with a pond and a fail pit, and a capsule goat with every clip: quick fixtures.
WorldParts buildStandInWorld(eng::Engine& e);
eng::GameObject& buildStandInGoat(eng::Engine& e, int number, eng::Vec3 position, float yaw);

}  // namespace content
