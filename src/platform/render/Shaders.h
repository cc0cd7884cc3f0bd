// GLSL ES 3.00 sources of every program the renderer compiles (checked by glslangValidator in tests).
// Attribute locations are fixed: 0 position, 1 normal, 2 colour, 3 uv, 4..7 model matrix columns,
// 8 tint; particles use 4 centre+size and 5 colour.
#pragma once

#include <string>
#include <vector>

namespace eng::shaders {

struct Program {
  std::string name;
  std::string vertex;
  std::string fragment;
};

/// Lit or unlit surfaces with vertex colour, texture, hemisphere ambient, shadow and fog.
/// `alphaTest` discards nearly transparent texels (sprites, blended surfaces). `simple`: lighting
/// and fog per vertex, no shadow (the low-cost look).
Program surface(bool alphaTest, bool simple = false);
/// Depth only, for the shadow map.
Program depth();
/// Instanced particles (billboards or cubes).
Program particles();
/// A single-sampled scene target stretched over the screen.
Program stretch();

std::vector<Program> all();

}  // namespace eng::shaders
