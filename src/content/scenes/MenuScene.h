// "GoatSelectionScene": the menu scene (its pages come later): a 3D backdrop with the goats, the
// menu title's goat head and the menu controller.
#pragma once

#include "content/scenes/GameplayScene.h"
#include "content/scenes/LoadingScene.h"

namespace content {

void registerMenuScene(eng::Engine& e, GoatBuilder goat, HeadBuilder head);

}  // namespace content
