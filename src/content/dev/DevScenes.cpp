/*
 * Registers an empty scene with just a main camera object, then passes the engine to each group's
 * own register function.
 */
#include "content/dev/DevScenes.h"

#include "content/dev/DevPhysics.h"
#include "content/dev/DevShowcase.h"
#include "platform/core/Engine.h"

namespace content {

void registerDevScenes(eng::Engine& engine) {
  engine.registerScene("DevEmpty", [](eng::Engine& e) { e.createObject("Main Camera"); });
  registerDevShowcase(engine);
  registerDevPhysics(engine);
  registerDevVillage(engine);
  registerDevCharacters(engine);
}

}  // namespace content
