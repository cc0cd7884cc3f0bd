// The city's smashable objects (mailbox, the fourteen street signs, bins, bags, blockers, carts,
// barricades, hydrants, lamps, bicycles, traffic lights): one template per kind, each a parent with
// ObjectID whose direct children are the pieces, as content/props definitions. Internal to
// content/city; City.h has the public entry points.
#pragma once

#include <vector>

#include "content/props/PropDef.h"

namespace content::city {

using props::PropInfo;

/// Every city kind (CITY_MAILBOX .. CITY_TRAFFICLIGHT), in kind order.
const std::vector<PropInfo>& propInfos();
/// Registers the templates (once per engine; later calls do nothing).
void registerPropTemplates(eng::Engine& e);

}  // namespace content::city
