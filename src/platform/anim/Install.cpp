/*
 * Asks the engine for an AnimationSystem first and adds one only if absent.
 */
#include "platform/anim/Install.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"

namespace eng {

void installAnimation(Engine& engine) {
  if (!engine.system<AnimationSystem>()) engine.addSystem<AnimationSystem>();
}

}  // namespace eng
