// Shared pieces of the character models: palette helpers, faceted low-poly meshes painted by a
// function of position, small textures made by code, and the part/ragdoll helpers the builders use.
// Internal to src/content/characters.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joint.h"
#include "platform/render/Material.h"
#include "platform/render/Meshes.h"

namespace eng {
class AnimationClip;
}

namespace content::characters {

using eng::Color;
using eng::Vec3;

Color rgb(int r, int g, int b);
Color shade(Color c, float k);
Color mix(Color a, Color b, float t);

/// Smooth value noise in 0..1 (for coat patches and fur).
float noise3(Vec3 p);

/// One vertex per triangle corner with face normals (the faceted look), in place.
void flatten(eng::Mesh& mesh);
/// Repaints every triangle whose colour is pure white (the coat marker) with `paint(centroid, normal)`.
void paintCoat(eng::Mesh& mesh, const std::function<Color(Vec3, Vec3)>& paint);
/// UVs from a planar projection of the positions, so patterns run across the parts' faces.
void projectUvs(eng::Mesh& mesh, float scale);

/// A faceted merge of parts; coat areas keep white (the marker) until paintCoat.
eng::MeshPtr faceted(std::initializer_list<eng::meshes::Part> parts, const char* name);

/// The marker colour for coat-coloured areas.
inline constexpr Color kCoat{1, 1, 1, 1};

/// One material for every vertex-coloured character part without a skin.
eng::MaterialPtr paintedMaterial();
/// The soft round dark blob under a character, and its mesh.
eng::MaterialPtr shadowBlobMaterial();
eng::MeshPtr shadowBlobMesh();

/// Fine fur streaks on white (the goats' normal skin).
eng::TexturePtr furTexture();
/// The goats' alternative skin, worn with the outfit in a vehicle: the same fur brushed smooth, in
/// the same tone, so a dressed-up goat keeps its own coat's colours.
eng::TexturePtr groomedFurTexture();

/// A child object placed by local position and Euler degrees, optionally drawn.
eng::GameObject& part(eng::Engine& e, const char* name, eng::GameObject& parent, Vec3 localPos,
                      eng::MeshPtr mesh = nullptr, eng::MaterialPtr material = nullptr, Vec3 euler = Vec3(0));

/// Rigid body (kinematic: animated until released) for a ragdoll bone.
eng::RigidBody& bone(eng::GameObject& o, float mass);
/// Joint from `o`'s body to `to`, solved in 5 passes a step unless `def` asks otherwise.
eng::Joint& joint(eng::GameObject& o, eng::RigidBody& to, eng::JointDef def);

/// Sinusoidal position keys about `rest` over the whole clip (eight keys a period).
void bob(eng::AnimationClip& c, const char* path, Vec3 rest, Vec3 amplitude, float period, float phase = 0);

}  // namespace content::characters
