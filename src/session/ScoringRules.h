// The scoring rules as plain functions of a kind, a knock-down or a state: what a hit is worth,
// its sound, the task slot and achievement it counts for. No scene needed; the controller's
// scoring applies them (sound, counters, stored scores, the floating "+N").
#pragma once

#include "session/Session.h"
#include "session/eGAME_STATE.h"
#include "world/eOBJECT_TYPE.h"

namespace ScoringRules {

enum class HitSound { None, Steel, Box, Wood, TrafficLight };

struct ScoreRow {
  int points;
  HitSound sound;
  int taskSlot;     ///< -1: none
  int achievement;  ///< 0: none
};

/// The score table's row for a kind (a coin box's points are drawn: coinBoxPoints).
ScoreRow scoreRow(eOBJECT_TYPE type);
/// The table's points for a kind; a coin box's draw is not fixed: -1.
int pointsFor(eOBJECT_TYPE type);
/// A coin box pays its draw (2 to 19) in tens: 20 to 190.
constexpr int coinBoxPoints(int draw) { return draw * 10; }

struct KnockDownRow {
  int points;
  int achievement;  ///< the counter it advances in time trial
};
/// A traffic car 25 (achievement 8), a person or a rival goat 20 (achievement 9).
KnockDownRow knockDownRow(Session::KnockDown what);

/// Points count only in play; every other state still moves the task and achievement counters.
constexpr bool earnsPoints(eGAME_STATE state) { return state == eGAME_STATE::PlayState; }

}  // namespace ScoringRules
