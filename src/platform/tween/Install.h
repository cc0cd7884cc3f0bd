// Plugs the tween service into an engine.
#pragma once

namespace eng {

class Engine;

/// Adds the TweenSystem (once; later calls do nothing).
void installTweens(Engine& engine);

}  // namespace eng
