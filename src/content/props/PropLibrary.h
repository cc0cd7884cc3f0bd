// A world's smashable kinds as one library: their definitions, the material they are drawn
// with, and the registration of one template per kind.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "content/props/PropDef.h"

namespace content::props {

struct PropLibrary {
  std::vector<PropDef> defs;
  eng::MaterialPtr material;
  /// Runs on each prop the template builds, after buildProp (the city's lamps add their glow); may be empty.
  std::function<void(eng::Engine&, eng::GameObject&, const PropDef&)> finish{};
  std::vector<PropInfo> infos = infosOf(defs);  ///< the defs' infos, in their order

  static std::vector<PropInfo> infosOf(const std::vector<PropDef>& defs);
};

/// Registers one template per def, named by its info's templateName; a name the engine already
/// has is left as it is, so a second call does nothing. The templates keep the library alive.
void registerTemplates(eng::Engine& e, const std::shared_ptr<const PropLibrary>& lib);

}  // namespace content::props
