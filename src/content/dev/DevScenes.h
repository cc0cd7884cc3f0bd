// Development scenes: views for building and judging the game (the renderer, the physics, the
// village, the characters), with the components and art only they use. They are not part of the
// game's flow; a run opens one by name. Everything of them lives in this folder.
#pragma once

namespace eng {
class Engine;
}

namespace content {

/// Registers every development scene: "DevEmpty", "DevShowcase" (DevShowcase.h), "DevPhysics"
/// (DevPhysics.h), the village views and the character scenes below.
void registerDevScenes(eng::Engine& engine);

/// The village views: "DevVillage" (a high overview), "DevVillageStreet" (the goat's view at the
/// start), "DevVillageMarket", "DevVillagePond", "DevVillageQuarry", "DevVillageFarm", and
/// "DevVillageProps" / "DevVillageDebris" (every smashable kind, whole or knocked apart).
void registerDevVillage(eng::Engine& e);
/// The character scenes: "DevCharacters" (everyone on a plain ground), "DevCharactersClose",
/// "DevCharactersHead" and "DevCharactersAction".
void registerDevCharacters(eng::Engine& engine);

}  // namespace content
