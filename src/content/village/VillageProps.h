// The village's smashable objects: one template per kind, each a parent with ObjectID whose
// direct children are the pieces (a mesh and a collider with the kind's tag), plus an inactive
// debris effect. Internal to content/village; Village.h has the public entry points.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "world/eOBJECT_TYPE.h"

namespace content::village {

struct PropInfo {
  eOBJECT_TYPE kind;
  std::string templateName;  ///< "mp_FruitBox" (the ObjectsHandler field) or "CoinBox"
  std::string tag;           ///< the pieces' tag
  float footprint;           ///< radius that keeps copies apart when placing
};

/// Every village kind (WOODENBOX .. WOODEN_BOX_3) and the coin box, in kind order.
const std::vector<PropInfo>& propInfos();
/// Registers the templates (once per engine; later calls do nothing).
void registerPropTemplates(eng::Engine& e);

}  // namespace content::village
