// The player's drawing options at work: a small frames-per-second text in play when the player
// asked for it, and the shadows switched by the quality option.
#pragma once

#include "platform/core/Component.h"

namespace eng {
class Engine;
}

/// Shadows on for high quality, off for low.
void applyQualityOption(eng::Engine& engine);

/// On an object with a screen text: shows the frame rate, averaged over half a second, while the
/// "show FPS" option is on (the text is empty otherwise).
class FpsCounter : public eng::Component {
 public:
  float mf_Fps = 0;

  void update() override;
  void inspect(eng::Inspector& out) const override;

 private:
  float elapsed_ = 0;
  int frames_ = 0;
};
