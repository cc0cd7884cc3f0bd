// The village's palette and the few mesh shapes the engine's builders do not make (wedges, prisms,
// plank panels), shared by the props and the scenery. Internal to content/village.
#pragma once

#include <array>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Meshes.h"

namespace content::village {

using eng::Color;
using eng::MeshPtr;
using eng::Vec3;

namespace palette {
inline const Color kGrass = Color::rgb(122, 178, 78);
inline const Color kGrassDark = Color::rgb(92, 150, 62);
inline const Color kDirt = Color::rgb(196, 164, 112);
inline const Color kDirtDark = Color::rgb(170, 138, 92);
inline const Color kWood = Color::rgb(150, 102, 60);
inline const Color kWoodLight = Color::rgb(200, 150, 92);
inline const Color kWoodDark = Color::rgb(104, 70, 42);
inline const Color kBark = Color::rgb(112, 82, 56);
inline const Color kIron = Color::rgb(84, 84, 92);
inline const Color kStone = Color::rgb(168, 164, 152);
inline const Color kStoneDark = Color::rgb(128, 126, 120);
inline const Color kLeaf = Color::rgb(86, 160, 64);
inline const Color kLeafDark = Color::rgb(58, 122, 52);
inline const Color kLeafLight = Color::rgb(130, 190, 80);
inline const Color kRed = Color::rgb(212, 58, 48);
inline const Color kOrange = Color::rgb(238, 140, 40);
inline const Color kYellow = Color::rgb(248, 208, 60);
inline const Color kCream = Color::rgb(246, 236, 214);
inline const Color kWhite = Color::rgb(248, 246, 240);
inline const Color kPurple = Color::rgb(112, 52, 120);
inline const Color kGold = Color::rgb(250, 196, 50);
inline const Color kTerracotta = Color::rgb(196, 104, 66);
inline const Color kWater = Color::rgb(70, 150, 200);
inline const Color kSky = Color::rgb(166, 208, 236);
}  // namespace palette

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

}  // namespace content::village
