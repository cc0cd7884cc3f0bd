// Installs every service of the engine layer on an engine: drawing, screen interface, tweens,
// animation, audio and physics. Headless runs and tests get the null variants of drawing and audio.
#pragma once

#include <string>

namespace eng {

class Engine;

struct PlatformDef {
  bool gpu = false;          ///< a GL context is current (a window)
  bool audioDevice = false;  ///< open the audio device
  std::string font = {};     ///< font file or family; empty: DejaVu Sans
};

void installPlatform(Engine& engine, const PlatformDef& def = {});

}  // namespace eng
