// Plugs the physics world into an engine.
#pragma once

namespace eng {

class Engine;

/// Adds the PhysicsWorld (once; later calls do nothing).
void installPhysics(Engine& engine);

}  // namespace eng
