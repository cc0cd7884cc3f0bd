/*
 * Registers the sound system with an engine that has none; an existing one keeps its device
 * setting.
 */
#include "platform/audio/Install.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace eng {

void installAudio(Engine& engine, bool withDevice) {
  if (!engine.system<AudioSystem>()) engine.addSystem<AudioSystem>(engine, AudioSystemDef{.withDevice = withDevice});
}

}  // namespace eng
