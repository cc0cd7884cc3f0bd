/*
 * Gives an engine its Renderer once; a later call changes nothing, whatever its withGpu.
 */
#include "platform/render/Install.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace eng {

void installRenderer(Engine& engine, bool withGpu) {
  if (engine.system<Renderer>()) return;
  engine.addSystem<Renderer>(engine, withGpu);
}

}  // namespace eng
