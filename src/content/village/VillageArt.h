// The village's palette, shared by its props and its scenery. Internal to content/village.
#pragma once

#include "content/props/Pieces.h"

namespace content::village {

using eng::Color;
using eng::MeshPtr;
using eng::Vec3;

namespace palette {
// groundColour blends from kGrass at height 0 to kGrassDark at height 14 and above, so these two
// greens set the look of nearly the whole terrain mesh.
inline const Color kGrass = Color::rgb(122, 178, 78);
inline const Color kGrassDark = Color::rgb(92, 150, 62);
inline const Color kDirt = Color::rgb(196, 164, 112);
// buildRoads draws the wide verge in this tone and the narrower lane on top in kDirt. The road's
// edge shows by the contrast between the two, so keep them clearly apart.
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
// Shared by the pond's surface and by the wooden bucket, which uses it for both the water inside
// and the splash it leaves when smashed. A change here therefore shows in both source files.
inline const Color kWater = Color::rgb(70, 150, 200);
inline const Color kSky = Color::rgb(166, 208, 236);
}  // namespace palette

// The shared pieces, as the village's builders name them.
using props::convexSolid;
using props::cylinderY;
using props::hullPoints;
using props::kLayoutDegreesPerRadian;
using props::mix;
using props::part;
using props::planks;
using props::prism;
using props::shade;
using props::unitBox;

}  // namespace content::village
