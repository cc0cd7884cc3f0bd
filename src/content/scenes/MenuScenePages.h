// The menu scene's pages (menu, settings, theme, mode, goat) and its pop-ups, each declared as a
// table of elements; every page's handler binds its elements by name as the page is built.
#pragma once

#include "platform/core/Engine.h"

class OptionsPanel;

namespace content {

inline constexpr const char* kGoatNames[5] = {"BILLY", "DAISY", "RAMBO", "PEPPER", "THUNDER"};

void buildMenuPage(eng::Engine& en);
/// Returns the options panel, whose pop-ups are bound once they are built (buildPopUps).
OptionsPanel& buildSettingsPage(eng::Engine& en);
void buildThemePage(eng::Engine& en);
void buildModePage(eng::Engine& en);
void buildGoatPage(eng::Engine& en);
/// The rating request and the sharing page.
void buildPopUps(eng::Engine& en);

}  // namespace content
