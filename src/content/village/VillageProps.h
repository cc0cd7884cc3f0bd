// The village's smashable objects: one template per kind, each a parent with ObjectID whose
// direct children are the pieces (a mesh and a collider with the kind's tag), plus an inactive
// debris effect. Internal to content/village; Village.h has the public entry points.
#pragma once

#include <string>
#include <vector>

#include "content/village/VillageArt.h"
#include "platform/core/Engine.h"
#include "platform/render/Meshes.h"
#include "platform/render/ParticleBurst.h"
#include "world/eOBJECT_TYPE.h"

namespace content::village {

struct PropInfo {
  eOBJECT_TYPE kind;
  std::string templateName;  ///< "mp_FruitBox" (the ObjectsHandler field) or "CoinBox"
  std::string tag;           ///< the pieces' tag
  float footprint;           ///< radius that keeps copies apart when placing
};

/// One piece of a smashable object: a child with a mesh and a collider with the kind's tag.
struct PieceSpec {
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
struct PropSpec {
  PropInfo info;
  std::string objectName;
  std::vector<PieceSpec> pieces{};
  eng::ParticleBurstDef debris{};
  float debrisHeight = 0.5f;
};

/// Builds a smashable object from its template: a parent with ObjectID, one child per piece (mesh,
/// collider, tag) listed in objChildren, and an inactive "Debris" effect as mg_Particle.
eng::GameObject& buildProp(eng::Engine& e, const PropSpec& s, const eng::MaterialPtr& material);

// Shapes the props of both themes use.
MeshPtr cylinderY(float r, float h, Color c, int seg = 10, float topR = -1);
eng::ParticleBurstDef splinters(Color wood);
eng::ParticleBurstDef puff(Color c, int count = 16);
eng::ParticleBurstDef sparkle();

/// Every village kind (WOODENBOX .. WOODEN_BOX_3) and the coin box, in kind order.
const std::vector<PropInfo>& propInfos();
/// Registers the templates (once per engine; later calls do nothing).
void registerPropTemplates(eng::Engine& e);

}  // namespace content::village
