// Plugs the audio layer into an engine. Headless runs pass withDevice = false and never start SDL
// audio; a window run passes true and falls back to silence (logged once) when no device opens.
#pragma once

namespace eng {

class Engine;

/// Adds the AudioSystem (once; a second call does nothing).
void installAudio(Engine& engine, bool withDevice);

}  // namespace eng
