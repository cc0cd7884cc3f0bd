#include "ui/FpsCounter.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ScreenText.h"
#include "session/GameOptions.h"

void applyQualityOption(eng::Engine& engine) {
  eng::RenderSettings* s = eng::renderSettings(engine);
  if (!s) return;
  const GameOptions::Quality q = GameOptions::quality();
  const bool high = q == GameOptions::Quality::High;
  s->shadows = high;
  s->multisample = high;
  s->simpleShading = !high;
  if (q == GameOptions::Quality::Auto) {
    if (!s->autoRenderScale) s->renderScale = 1;  // starts sharp; kept as it was across scenes
    s->autoRenderScale = true;
  } else {
    s->autoRenderScale = false;
    s->renderScale = high ? 1 : kLowRenderScale;
  }
}

void FpsCounter::update() {
  auto* text = getComponent<eng::ui::ScreenText>();
  if (!text) return;
  if (!GameOptions::showFps()) {
    // The emptied text also marks the counter as off, so switching it on writes the last figure at
    // once.
    text->text.clear();
    return;
  }
  elapsed_ += engine().time().unscaledDeltaTime;
  ++frames_;
  const bool refresh = elapsed_ >= 0.5f;
  if (refresh) {
    // 30 frames in 0.5 s give 60.
    mf_Fps = static_cast<float>(frames_) / elapsed_;
    elapsed_ = 0;
    frames_ = 0;
  }
  // The text changes twice a second at most (and at once when the counter is switched on).
  if (refresh || text->text.empty()) text->text = std::to_string(static_cast<int>(std::lround(mf_Fps))) + " FPS";
}
