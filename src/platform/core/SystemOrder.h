// The order of the systems within each phase of the frame (`Engine::tick`, EngineFrame.cpp):
// lower runs first. One table, so the order is read in one place.
#pragma once

namespace eng::SystemOrder {

/// Steps the physics world (and delivers its contacts) before any other system's physics phase.
inline constexpr int kPhysics = -50;
/// Sound: no ordering needs of its own.
inline constexpr int kAudio = 0;
/// Tweens, before animation sampling (which reads the poses the tweens leave).
inline constexpr int kTweens = 100;
/// Animation sampling.
inline constexpr int kAnimation = 300;
/// The 3D scene.
inline constexpr int kRenderer = 1000;
/// The interface, drawn over the 3D scene.
inline constexpr int kInterface = 1100;

}  // namespace eng::SystemOrder
