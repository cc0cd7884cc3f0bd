// "DevPhysics": a playground for the physics, animation and audio modules. A ball launched a moment
// after the start knocks over a pyramid of boxes (each hard hit knocks audibly), a car drives on the
// keyboard's "Horizontal" / "Vertical" axes, a figure walks a waypoint loop, and another cross-fades
// between two dances. Not part of the game's flow.
#pragma once

namespace eng {
class Engine;
}

namespace content {

void registerDevPhysics(eng::Engine& engine);

}  // namespace content
