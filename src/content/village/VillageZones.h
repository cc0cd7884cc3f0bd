// The village's zones that the city places too: the grass meadow (a blast zone) and the glow
// pick-up. Both stand on the village's ground height, which is 0 where the city puts them.
#pragma once

#include "content/props/Scenery.h"

namespace content::village {

void buildGrassMeadow(props::Context& c, eng::Vec2 at);
void buildGlowMarker(props::Context& c, eng::Vec3 at);

}  // namespace content::village
