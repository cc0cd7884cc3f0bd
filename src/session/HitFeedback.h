// What the player feels on a hit, beside its sound and points: a short shake of the gameplay camera
// scaled by the hit (none when the player turned camera shake off) and, for smashed objects, a burst
// of dust and splinters where the hit landed (the "HitBurst" template, when the scene has one).
#pragma once

#include "platform/core/Math.h"

namespace eng {
class Engine;
}

namespace HitFeedback {

inline constexpr const char* kBurstTemplate = "HitBurst";

/// `strength` 0..1: a light tap to the heaviest hit.
void shake(eng::Engine& engine, float strength);
/// Shake and a burst at `at`.
void smash(eng::Engine& engine, eng::Vec3 at, float strength);
/// Strength of a hit worth `points`.
float strengthOfPoints(int points);

}  // namespace HitFeedback
