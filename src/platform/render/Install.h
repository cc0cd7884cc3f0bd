// Plugs drawing into an engine: the GL renderer in a window, a settings-only one headless.
#pragma once

namespace eng {

class Engine;

/// With a GPU (a current GLES 3 context) adds the drawing Renderer; without, a Renderer that only
/// holds the settings, so content code can set fog and ambient the same way in both.
void installRenderer(Engine& engine, bool withGpu);

}  // namespace eng
