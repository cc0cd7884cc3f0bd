/*
 * Gives the engine a TweenSystem on the first call; the lookup prevents a second one.
 */
#include "platform/tween/Install.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace eng {

void installTweens(Engine& engine) {
  if (!engine.system<TweenSystem>()) engine.addSystem<TweenSystem>(engine);
}

}  // namespace eng
