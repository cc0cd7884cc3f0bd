/*
 * Fixed tables that turn an object kind or a knock-down into points and the counters it advances.
 * Nothing here keeps state or touches the scene, so the same input gives the same row each time. A
 * kind needs a row of its own to score; without one it falls to the empty default row.
 */
#include "session/ScoringRules.h"

namespace ScoringRules {

ScoreRow scoreRow(eOBJECT_TYPE type) {
  using T = eOBJECT_TYPE;
  using S = HitSound;
  const int t = static_cast<int>(type);
  // The signs are matched as a range, so their enumerators must stay consecutive, with no other
  // kind placed between the first and the last.
  if (t >= static_cast<int>(T::CITY_STREETSIGN_1) && t <= static_cast<int>(T::CITY_STREETSIGN_14))
    return {5, S::Steel, -1, 10};
  switch (type) {
    case T::WOODENBOX:
      return {5, S::Box, -1, 0};
    case T::APPLE_FRUIT_BOX:
      return {5, S::Steel, -1, 0};
    case T::WATERMELON_BOX:
      return {10, S::Steel, -1, 0};
    case T::MANGO_BOX:
      return {5, S::Steel, -1, 0};
    case T::CART:
      return {10, S::Wood, 1, 0};
    case T::CART_WHEEL:
      return {15, S::Wood, -1, 0};
    case T::BANANA_TREE:
      return {10, S::Wood, 2, 6};
    case T::FENCE:
      return {10, S::TrafficLight, -1, 0};
    case T::GRAPES:
      return {10, S::Steel, -1, 0};
    case T::PUMPKIN:
      return {5, S::Steel, -1, 0};
    case T::CABBAGE:
      return {5, S::Steel, -1, 0};
    case T::SUNFLOWER:
      return {5, S::Steel, 3, 0};
    case T::REDFLOWER:
      return {20, S::Steel, -1, 0};
    case T::WOOD:
      return {10, S::Wood, -1, 0};
    case T::POT:
      return {10, S::Steel, -1, 0};
    // Task slots are shared between kinds: this one and the bicycle both count for slot 0, the
    // cart and the barricade for slot 1.
    case T::FRUIT_SHOP:
      return {20, S::Box, 0, 4};
    case T::BARREL:
      return {5, S::Wood, -1, 0};
    case T::WOODEN_BUCKET:
      return {5, S::TrafficLight, -1, 0};
    case T::WOODEN_BOX_1:
    case T::WOODEN_BOX_2:
    case T::WOODEN_BOX_3:
      return {5, S::TrafficLight, -1, 5};
    case T::COIN_BOX:
      return {10, S::Box, -1, 0};
    case T::CITY_MAILBOX:
      return {15, S::Box, -1, 0};
    case T::CITY_GARBAGECOLLECTOR:
      return {10, S::Box, -1, 0};
    case T::CITY_PAPERBOX:
      return {5, S::Box, -1, 0};
    case T::CITY_DUSTBIN:
      return {10, S::Box, -1, 0};
    case T::CITY_GARBAGEBAG:
      return {5, S::Wood, -1, 0};
    case T::CITY_PATHBLOCKER:
      return {5, S::Box, -1, 0};
    case T::CITY_WOODENCARTE:
      return {10, S::Wood, -1, 0};
    case T::CITY_BARRICADE:
      return {5, S::Wood, 1, 0};
    case T::CITY_FIREHYDRANT:
      return {5, S::Box, -1, 0};
    case T::CITY_STREETLAMP:
      return {5, S::Steel, 3, 0};
    case T::CITY_BICYCLE:
      return {20, S::Steel, 0, 0};
    case T::CITY_TRAFFICLIGHT:
      return {10, S::TrafficLight, 2, 7};
    // Unlisted kinds are worth nothing, make no sound and advance no task or achievement.
    default:
      return {0, S::None, -1, 0};
  }
}

// The -1 is a marker and not a penalty, so it must be told apart before points are added up; it
// also hides the 10 in the coin box's row.
int pointsFor(eOBJECT_TYPE type) { return type == eOBJECT_TYPE::COIN_BOX ? -1 : scoreRow(type).points; }

KnockDownRow knockDownRow(Session::KnockDown what) {
  switch (what) {
    case Session::KnockDown::Car:
      return {25, 8};
    case Session::KnockDown::Human:
      return {20, 9};
    case Session::KnockDown::Goat:
      return {20, 9};
  }
  // Reached only by a value outside the three enumerators; achievement 0 means none, as in the
  // score table.
  return {0, 0};
}

}  // namespace ScoringRules
