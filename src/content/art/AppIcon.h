// The game's icon, painted by code like the rest of the interface art: a goat's head with curled
// horns on a sky-and-meadow tile. Used for the web app's home-screen icons.
#pragma once

#include "content/art/Painter.h"

namespace content::art {

/// The icon at `size` x `size` pixels. `maskable` keeps the head inside the middle 80% (the safe
/// zone a phone may crop an icon to) and fills the whole square with no rounded corners.
Painter appIcon(int size, bool maskable = false);

}  // namespace content::art
