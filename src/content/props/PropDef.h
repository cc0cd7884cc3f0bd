// A smashable object described as data: its kind, its pieces (a mesh and a collider each) and its
// debris effect, and the builder that makes one from it. Both worlds describe their props so.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleBurst.h"
#include "world/eOBJECT_TYPE.h"

namespace content::props {

using eng::MeshPtr;
using eng::Vec3;

struct PropInfo {
  eOBJECT_TYPE kind;
  std::string templateName;  ///< "mp_FruitBox" (the ObjectsHandler field) or "CoinBox"
  std::string tag;           ///< the pieces' tag
  float footprint;           ///< radius that keeps copies apart when placing
};

/// One piece of a smashable object: a child with a mesh and a collider with the kind's tag.
struct PieceDef {
  std::string name;
  MeshPtr mesh;
  Vec3 pos{0};
  Vec3 euler{0};
  Vec3 scale{1};
  enum Shape { Box, Sphere, Hull } shape = Box;
  Vec3 size{0};    ///< Box: 0 takes the mesh's bounds (a hair smaller)
  Vec3 center{0};  ///< Box with a given size, Sphere: the collider's centre
  float radius = 0;
  std::vector<Vec3> hull{};  ///< Hull: empty takes the mesh's points
  std::string tag{};         ///< empty: the kind's tag
};

/// A smashable object's template: its kind, its pieces and its debris effect.
struct PropDef {
  PropInfo info;
  std::string objectName;
  std::vector<PieceDef> pieces{};
  eng::ParticleBurstDef debris{};
  float debrisHeight = 0.5f;
};

/// Builds a smashable object from its template: a parent with ObjectID, one child per piece (mesh,
/// collider, tag) listed in objChildren, and an inactive "Debris" effect as mg_Particle.
eng::GameObject& buildProp(eng::Engine& e, const PropDef& s, const eng::MaterialPtr& material);

}  // namespace content::props
