// What a world's builders share: the world's root and materials, the static props placed with them
// (a mesh at a place, a solid, a group), which way a thing faces, and the walls round the world.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Meshes.h"

namespace content::props {

using eng::MeshPtr;
using eng::Vec2;
using eng::Vec3;

/// What every builder of a world shares.
struct Context {
  eng::Engine& e;
  eng::GameObject& root;
  eng::MaterialPtr painted;  ///< vertex colours, lit
  eng::MaterialPtr glow;     ///< unlit, for lamps, flames and the markers
  eng::MaterialPtr water;    ///< transparent
  eng::MaterialPtr halo;     ///< transparent, unlit

  /// A static prop: a mesh at a place, under `parent` (the root when null).
  eng::GameObject& prop(const std::string& name, const MeshPtr& mesh, Vec3 pos, float yaw = 0, Vec3 scale = Vec3(1),
                        eng::GameObject* parent = nullptr, const eng::MaterialPtr& material = nullptr);
  /// A static box collider tagged "Static" on `o` (size and centre in `o`'s space).
  void solid(eng::GameObject& o, Vec3 size, Vec3 center = Vec3(0));
  eng::GameObject& group(const std::string& name, eng::GameObject* parent = nullptr);
};

/// Yaw in degrees that turns an object's -Z (its front) towards `facing` (x, z).
float yawFacing(Vec2 facing);

/// Invisible walls round the rectangle `min`..`max` (x, z), their inner faces on its sides, tagged
/// "Static" and named "BoundaryWall". Thick outwards and reaching far below the lowest ground and far
/// above the highest hill: a body driven or pushed into one at any speed comes back out inside.
void buildBoundary(Context& c, Vec2 min, Vec2 max);

}  // namespace content::props
