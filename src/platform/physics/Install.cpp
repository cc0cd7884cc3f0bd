/*
 * Looks the system up first, so a repeated call keeps the existing world.
 */
#include "platform/physics/Install.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

void installPhysics(Engine& engine) {
  if (!engine.system<PhysicsWorld>()) engine.addSystem<PhysicsWorld>(engine);
}

}  // namespace eng
