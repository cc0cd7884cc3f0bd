// The turn of an object about its parent's up axis, in degrees, as the animation tests pose it.
#pragma once

#include <cmath>

#include "platform/core/Engine.h"

inline float yawOf(const eng::GameObject& o) {
  const eng::Vec3 f = o.transform().localRotation() * eng::kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}
