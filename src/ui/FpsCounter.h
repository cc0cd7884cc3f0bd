// The player's drawing options at work: a small frames-per-second text in play when the player
// asked for it, and the renderer set by the quality option.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

namespace eng {
class Engine;
}

/// The scene's resolution over the screen's at low quality (49 % of the pixels).
inline constexpr float kLowRenderScale = 0.7f;

/// High quality draws with shadows, multisampling and full shading at full size; low without
/// shadows or multisampling, simply shaded at kLowRenderScale; automatic as low with the render
/// scale following the frame time.
void applyQualityOption(eng::Engine& engine);

/// On an object with a screen text: shows the frame rate, averaged over half a second, while the
/// "show FPS" option is on (the text is empty otherwise).
class FpsCounter : public eng::Component {
 public:
  float mf_Fps = 0;

  void update() override;

  static constexpr std::tuple inspected{eng::field("mf_Fps", &FpsCounter::mf_Fps)};

 private:
  float elapsed_ = 0;
  int frames_ = 0;
};
