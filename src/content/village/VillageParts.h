// The pieces buildVillage assembles: ground, roads, water, the quarry, buildings and scenery, and
// the special zones. Internal to content/village.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/village/VillageArt.h"
#include "platform/core/Engine.h"

namespace content::village {

using eng::Vec2;

// Landmarks (x, z).
inline constexpr Vec2 kPondCentre{-56, 22};
inline constexpr float kPondWaterRadius = 9.4f;
inline constexpr float kPondWaterLevel = -0.35f;
inline constexpr Vec2 kQuarryCentre{54, -50};
inline constexpr float kQuarryDepth = 9;
inline constexpr float kRingRoadRadius = 42;
inline constexpr float kHalfSize = 100;  ///< the world spans -100..100 on X and Z
inline constexpr float kWallLine = kHalfSize - 4;  ///< the boundary walls' inner faces, on X and Z

float groundHeight(float x, float z);
inline Vec3 onGround(float x, float z, float lift = 0) { return {x, groundHeight(x, z) + lift, z}; }

/// What every builder shares.
struct Context {
  eng::Engine& e;
  eng::GameObject& root;
  eng::MaterialPtr painted;  ///< vertex colours, lit
  eng::MaterialPtr glow;     ///< unlit, for lamps, flames and the markers
  eng::MaterialPtr water;    ///< transparent
  eng::MaterialPtr halo;     ///< transparent, unlit

  /// A static prop: a mesh at a place, under `parent` (the root when null).
  eng::GameObject& prop(const std::string& name, const MeshPtr& mesh, Vec3 pos, float yaw = 0, Vec3 scale = Vec3(1),
                        eng::GameObject* parent = nullptr, const eng::MaterialPtr& material = nullptr);
  /// A static box collider tagged "Static" on `o` (size and centre in `o`'s space).
  void solid(eng::GameObject& o, Vec3 size, Vec3 center = Vec3(0));
  eng::GameObject& group(const std::string& name, eng::GameObject* parent = nullptr);
};

/// Invisible walls round the rectangle `min`..`max` (x, z), their inner faces on its sides, tagged
/// "Static" and named "BoundaryWall". Thick outwards and reaching far below the lowest ground and far
/// above the highest hill: a body driven or pushed into one at any speed comes back out inside.
void buildBoundary(Context& c, Vec2 min, Vec2 max);

// Ground and water.
void buildGround(Context& c);
void buildRoads(Context& c);
void buildPond(Context& c);
void buildQuarry(Context& c);

// Buildings and scenery.
/// A house whose front (door) faces `facing`, on a walled plot with a gate in the front wall.
void buildHouse(Context& c, Vec2 at, Vec2 facing, int variant);
void buildBarn(Context& c, Vec2 at, Vec2 facing);
void buildPlaza(Context& c);
void buildScenery(Context& c);
/// Tilled fields under the crops.
void buildFields(Context& c);
void buildBonfire(Context& c, Vec2 at);
void buildGrassMeadow(Context& c, Vec2 at);
void buildGlowMarker(Context& c, Vec3 at);
/// The eight decoration sets, filled; shown or hidden by the caller.
std::array<eng::GameObject*, 8> buildEnvironmentSets(Context& c);
void buildEnvironmentZones(Context& c);

/// Yaw in degrees that turns an object's -Z (its front) towards `facing` (x, z).
float yawFacing(Vec2 facing);

}  // namespace content::village
