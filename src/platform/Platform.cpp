#include "platform/Platform.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Install.h"
#include "platform/audio/Install.h"
#include "platform/core/Engine.h"
#include "platform/physics/Install.h"
#include "platform/render/Camera.h"
#include "platform/render/Install.h"
#include "platform/tween/Install.h"
#include "platform/ui/Install.h"

namespace eng {

void installPlatform(Engine& engine, const PlatformDef& def) {
  installRenderer(engine, def.gpu);
  installUi(engine, def.gpu, def.font);
  installTweens(engine);
  installAnimation(engine);
  if (auto* animation = engine.system<AnimationSystem>()) {
    // Players are posed only where some camera of this engine can see them.
    animation->setViews([&engine](std::vector<AnimationView>& out) {
      for (const Camera* c : Camera::all()) {
        if (&c->engine() != &engine || !c->isActiveAndEnabled()) continue;
        out.push_back({c->transform().position(), c->viewProjection()});
      }
    });
  }
  installAudio(engine, def.audioDevice);
  installPhysics(engine);
}

}  // namespace eng
