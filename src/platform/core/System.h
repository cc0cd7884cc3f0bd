// A service plugged into the frame beside the component runtime (input, physics, tweens, animation,
// drawing, audio). The engine calls each phase on every system in order of `order()`, lowest first.
#pragma once

#include <string>

#include "platform/core/SystemOrder.h"

namespace eng {

class Component;
class GameObject;

class System {
 public:
  virtual ~System() = default;
  /// Systems with a lower order run first in every phase (the table is SystemOrder.h).
  virtual int order() const { return 0; }
  /// Step 1: poll and latch this frame's input.
  virtual void beginFrame(float /*realDt*/) {}
  /// Step 2, once per physics step, after the components' physics-step hooks.
  virtual void fixedStep(float /*dt*/) {}
  /// Step 3, after per-frame hooks, timed calls and routines: tweens, animation.
  virtual void afterUpdate(float /*dt*/) {}
  /// Step 4, after the late hooks.
  virtual void afterLateUpdate() {}
  /// Step 7.
  virtual void draw() {}
  /// After a scene load has built its objects.
  virtual void sceneLoaded(const std::string& /*name*/) {}
  /// A component was just added to an object (before its creation hook): systems that keep lists
  /// of some kind of component learn of it here instead of walking the scene.
  virtual void componentAdded(Component& /*component*/) {}
  /// An object is about to be freed (its components' onDestroy already ran).
  virtual void objectDestroyed(GameObject& /*object*/) {}
};

}  // namespace eng
