#include "platform/Platform.h"

#include "platform/anim/Install.h"
#include "platform/audio/Install.h"
#include "platform/core/Engine.h"
#include "platform/physics/Install.h"
#include "platform/render/Install.h"
#include "platform/tween/Install.h"
#include "platform/ui/Install.h"

namespace eng {

void installPlatform(Engine& engine, const PlatformDef& def) {
  installRenderer(engine, def.gpu);
  installUi(engine, def.gpu, def.font);
  installTweens(engine);
  installAnimation(engine);
  installAudio(engine, def.audioDevice);
  installPhysics(engine);
}

}  // namespace eng
