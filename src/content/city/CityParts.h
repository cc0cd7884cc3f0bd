// The pieces buildCity assembles: ground, streets, buildings, the park, the construction site, the
// harbour and the traffic. Internal to content/city.
#pragma once

#include <string>
#include <vector>

#include "content/props/Scenery.h"

namespace content::city {

using eng::Vec2;
using eng::Vec3;
using props::Context;

// The street grid: roads along X and along Z at these lines, crossing in nine places.
inline constexpr float kRoadLines[3] = {-36, 0, 36};
inline constexpr float kRing = 36;                                     ///< the ring road's centre line
inline constexpr float kRoadHalfWidth = 4.5f;                          ///< two lanes of 4.5
inline constexpr float kLaneOffset = 2.25f;                            ///< a lane's centre from the road's
inline constexpr float kPavement = 3.5f;                               ///< pavement width beside every road
inline constexpr float kKerbLine = kRoadHalfWidth + 0.6f;              ///< street furniture by the kerb
inline constexpr float kDoorLine = kRoadHalfWidth + kPavement - 0.7f;  ///< bins by the doors
inline constexpr float kQuayEdge = -68;                                ///< the ground ends here; the harbour lies south
inline constexpr float kNorthEdge = 58, kSideEdge = 58;
inline constexpr float kSeaWall = -94;   ///< the boundary across the harbour, out at sea
inline constexpr float kSeabed = -4.5f;  ///< the harbour's floor: what falls in stays in the world
inline constexpr Vec2 kFountain{15, 15};
inline constexpr float kFountainRadius = 3.6f;
inline constexpr Vec2 kPit{-18, -18};
inline constexpr float kPitHalf = 2.5f, kPitDepth = 5;

void buildGround(Context& c);
void buildStreets(Context& c);
void buildBuildings(Context& c);
void buildPark(Context& c);
void buildConstructionSite(Context& c);
void buildHarbour(Context& c);

/// A traffic car of one of a few shapes and colours (`style`), tagged "Car", driving the closed
/// route `pathName` with the path mover and the traffic component.
eng::GameObject& buildTrafficCar(eng::Engine& e, eng::GameObject* parent, const std::string& pathName, int style);

}  // namespace content::city
