// The village's smashable objects: its table of kinds, each a content/props definition (a
// parent with ObjectID whose direct children are the pieces, plus an inactive debris effect).
// Internal to content/village; Village.h has the public entry points.
#pragma once

#include <vector>

#include "content/props/PropDef.h"
#include "content/village/VillageArt.h"

namespace content::village {

using props::PieceDef;
using props::PropDef;
using props::PropInfo;
using props::puff;
using props::sparkle;
using props::splinters;

/// Every village kind (WOODENBOX .. WOODEN_BOX_3) and the coin box, in kind order.
const std::vector<PropInfo>& propInfos();
/// Registers the templates (once per engine; later calls do nothing).
void registerPropTemplates(eng::Engine& e);

}  // namespace content::village
