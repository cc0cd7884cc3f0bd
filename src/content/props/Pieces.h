// The pieces both worlds build their props and scenery from: the few mesh shapes the engine's
// builders do not make (wedges, prisms, plank panels, a unit box to merge), colour helpers, and
// the debris bursts of smashed things.
#pragma once

#include <array>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleBurst.h"

namespace content::props {

using eng::Color;
using eng::MeshPtr;
using eng::Vec3;

/// Degrees in a radian, rounded as the worlds were first laid out. Where an angle decides where
/// something stands, how big its collider is or how the ground is drawn (facing, walls, the traffic
/// loops, the zones' rings, the staves, the road strips), glm's exact value would move it by a
/// float's last bit, and every seeded run and screenshot with it; those places keep this rounding.
/// Elsewhere glm::degrees / glm::radians.
inline constexpr float kLayoutDegreesPerRadian = 57.2958f;

inline Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// A solid from triangles of a convex shape; each face is turned outwards from the centroid. Flat.
MeshPtr convexSolid(const std::vector<std::array<Vec3, 3>>& triangles, Color color);
/// A gable: triangular cross-section in YZ (base `depth` at y = 0, apex at `height`), `length` along X.
MeshPtr prism(float length, float height, float depth, Color color);
/// A board of `planks` planks along its longest side, grooves darker; size as a box.
MeshPtr planks(Vec3 size, Color color, int planks);
/// The mesh's distinct positions, for convex hull colliders.
std::vector<Vec3> hullPoints(const MeshPtr& mesh);

/// A 1 m cube, made once.
MeshPtr unitBox();
/// The unit cube as a part to merge: `size` big at `pos`, turned by `euler` (degrees), one colour.
eng::meshes::Part part(Vec3 pos, Vec3 size, Color color, Vec3 euler = Vec3(0));
/// An upright cylinder (a cone's frustum with `topR` >= 0).
MeshPtr cylinderY(float r, float h, Color c, int seg = 10, float topR = -1);

// Debris of smashed things.
eng::ParticleBurstDef splinters(Color wood);
eng::ParticleBurstDef puff(Color c, int count = 16);
eng::ParticleBurstDef sparkle();

}  // namespace content::props
