#include "platform/Platform.h"

#include <cstring>
#include <vector>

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
    // Players are posed only where some camera of this engine can see them. A camera's
    // view-projection is worked out again only when what it is made of changed since the last
    // frame (its pose, its lens, the screen's shape): a camera at rest is the common case.
    struct Lens {
      Vec3 position;
      Quat rotation;
      float fieldOfView, minAspect, nearClip, farClip, aspect;
      // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bit for bit, floats only
      bool operator==(const Lens& o) const { return std::memcmp(this, &o, sizeof(Lens)) == 0; }
    };
    struct Memo {
      Lens lens;
      Mat4 viewProjection;
    };
    animation->setViews([&engine, memos = std::vector<Memo>()](std::vector<AnimationView>& out) mutable {
      for (const Camera* c : Camera::all()) {
        if (&c->engine() != &engine || !c->isActiveAndEnabled()) continue;
        const Transform& t = c->transform();
        Lens lens;
        std::memset(&lens, 0, sizeof lens);  // padding too, so the bytes compare
        lens.position = t.position();
        lens.rotation = t.rotation();
        lens.fieldOfView = c->fieldOfView;
        lens.minAspect = c->minAspect;
        lens.nearClip = c->nearClip;
        lens.farClip = c->farClip;
        lens.aspect = c->aspect();
        const size_t i = out.size();
        const bool first = i >= memos.size();
        if (first) memos.push_back({});
        Memo& m = memos[i];
        if (first || !(m.lens == lens)) m = {lens, c->viewProjection()};
        out.push_back({lens.position, m.viewProjection});
      }
    });
  }
  installAudio(engine, def.audioDevice);
  installPhysics(engine);
}

}  // namespace eng
