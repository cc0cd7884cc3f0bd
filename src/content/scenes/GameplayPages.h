// The gameplay scene's head-up display and pages, each declared as a table of elements; every
// page's handler binds its elements by name as the page is built.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace content {

/// The head-up display: score and time plates, the hit star, the key hint, the round buttons and
/// the joystick.
void buildHud(eng::Engine& e);
/// The task intro page and the in-game task panel.
void buildTaskPages(eng::Engine& e, bool city);
void buildPausePage(eng::Engine& e);
void buildTimeUpPage(eng::Engine& e);
void buildLevelCompletePage(eng::Engine& e);
/// The achievements list opened in play.
void buildAchievementsPage(eng::Engine& e);

}  // namespace content
