// How a world looks: its sky and fog, its ambient light, its sun and its shadows, given by each world
// as one value and applied by one function.
#pragma once

#include "platform/core/Engine.h"

namespace content::props {

struct WorldLook {
  eng::Color sky;                     ///< the background, and the fog's colour
  float fogStart = 40, fogEnd = 180;  ///< metres from the camera
  eng::Color ambientSky, ambientGround;
  float ambientIntensity = 1;
  eng::Vec3 sunAngles{0};  ///< the sun's euler angles, degrees
  eng::Color sunColor;
  float sunIntensity = 1;
  float shadowStrength = 0.75f;  ///< 0: no darkening, 1: direct light fully blocked
  float shadowDistance = 60;     ///< shadows are drawn this far in front of the camera
};

/// Sets the render settings from `look` (fog and shadows on; nothing when the engine has no
/// renderer) and adds the sun, a light named "Directional Light", under `root`.
eng::GameObject& applyLook(eng::Engine& e, eng::GameObject& root, const WorldLook& look);

}  // namespace content::props
