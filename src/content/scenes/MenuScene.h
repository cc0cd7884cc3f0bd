// "GoatSelectionScene": the menu scene. A corner of the village with the five goats standing in a
// row, the menu camera with its page anchors and flight paths, the title's goat head, the menu's
// pages (menu, settings with the player's options, theme, mode, goat) and the two pop-ups.
//
// Object names are the buttons' click tags ("MenuPagePlayButton", "SettingsButton", ...), so
// scripted runs can tap them. Paths: "InitialEntryAnimation", "CameraFocusOnGoat2".."5",
// "Goat<N>Path1" and "Goat<N>Path2".
#pragma once

#include "content/scenes/GameplayScene.h"
#include "content/scenes/LoadingScene.h"

namespace content {

/// The store page opened when the player agrees to rate the game.
inline constexpr const char* kRateUsUrl = "https://play.google.com/store/apps/details?id=com.horncrash.goat";

void registerMenuScene(eng::Engine& e, GoatBuilder goat, HeadBuilder head);

}  // namespace content
