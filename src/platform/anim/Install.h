// Plugs the animation layer into an engine: clip players and animators are sampled once per frame.
// Install before creating animated objects. Include Animation.h / Animator.h for the components.
#pragma once

namespace eng {

class Engine;

/// Adds the AnimationSystem (once; a second call does nothing).
void installAnimation(Engine& engine);

}  // namespace eng
