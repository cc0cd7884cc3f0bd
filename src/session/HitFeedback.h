// What the player feels on a hit, beside its sound and points: a short shake of the gameplay camera
// scaled by the hit (none when the player turned camera shake off) and, for smashed objects, a burst
// of dust and splinters where the hit landed (the "HitBurst" template, when the scene has one). Ramming
// a traffic car is the heaviest hit of all: the strongest shake, a crash of metal and a burst of
// sparks, glass and smoke ("RamBurst") where the vehicles met.
#pragma once

#include "platform/core/Math.h"

namespace eng {
class Engine;
}

namespace HitFeedback {

inline constexpr const char* kBurstTemplate = "HitBurst";
inline constexpr const char* kRamBurstTemplate = "RamBurst";

/// `strength` 0..1: a light tap to the heaviest hit.
void shake(eng::Engine& engine, float strength);
/// Shake and a burst at `at`.
void smash(eng::Engine& engine, eng::Vec3 at, float strength);
/// The player's vehicle rammed a traffic car at `at`: shake, crash and burst.
void ram(eng::Engine& engine, eng::Vec3 at);
/// Strength of a hit worth `points`.
float strengthOfPoints(int points);

}  // namespace HitFeedback
