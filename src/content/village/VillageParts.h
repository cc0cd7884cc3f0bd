// The pieces buildVillage assembles: ground, roads, water, the quarry, buildings and scenery, and
// the special zones. Internal to content/village.
#pragma once

#include <array>

#include "content/props/Scenery.h"
#include "content/village/VillageArt.h"
#include "content/village/VillageZones.h"

namespace content::village {

using eng::Vec2;
using props::buildBoundary;
using props::Context;
using props::yawFacing;

// Landmarks (x, z).
inline constexpr Vec2 kPondCentre{-56, 22};
inline constexpr float kPondWaterRadius = 9.4f;
inline constexpr float kPondWaterLevel = -0.35f;
inline constexpr Vec2 kQuarryCentre{54, -50};
inline constexpr float kQuarryDepth = 9;
inline constexpr float kRingRoadRadius = 42;
inline constexpr float kHalfSize = 100;            ///< the world spans -100..100 on X and Z
inline constexpr float kWallLine = kHalfSize - 4;  ///< the boundary walls' inner faces, on X and Z

float groundHeight(float x, float z);
inline Vec3 onGround(float x, float z, float lift = 0) { return {x, groundHeight(x, z) + lift, z}; }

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
/// The eight decoration sets, filled; shown or hidden by the caller.
std::array<eng::GameObject*, 8> buildEnvironmentSets(Context& c);
void buildEnvironmentZones(Context& c);

}  // namespace content::village
