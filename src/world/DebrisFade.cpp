#include "world/DebrisFade.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

void DebrisFade::update() {
  elapsed_ += engine().time().deltaTime;
  if (elapsed_ >= kDuration) {
    engine().destroy(gameObject());
    return;
  }
  const float alpha = std::clamp(1 - elapsed_ / kDuration, 0.0f, 1.0f);
  renderers_.clear();  // looked up each frame (a part may leave), into the same storage
  gameObject().getComponentsInChildren(renderers_);
  for (eng::MeshRenderer* r : renderers_) r->setAlpha(alpha);
}
