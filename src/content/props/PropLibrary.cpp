/*
 * Copies the infos out of a set of prop definitions and registers an engine template for each
 * definition whose name is still free.
 */
#include "content/props/PropLibrary.h"

namespace content::props {

std::vector<PropInfo> PropLibrary::infosOf(const std::vector<PropDef>& defs) {
  std::vector<PropInfo> v;
  v.reserve(defs.size());
  for (const PropDef& s : defs) v.push_back(s.info);
  return v;
}

void registerTemplates(eng::Engine& e, const std::shared_ptr<const PropLibrary>& lib) {
  for (size_t i = 0; i < lib->defs.size(); ++i) {
    const std::string& name = lib->defs[i].info.templateName;
    if (e.findTemplate(name)) continue;
    e.registerTemplate({name, [lib, i](eng::Engine& en) -> eng::GameObject& {
                          // Runs when the template is built: the captured shared_ptr and index
                          // keep this reference valid after registration has returned.
                          const PropDef& def = lib->defs[i];
                          eng::GameObject& o = buildProp(en, def, lib->material);
                          if (lib->finish) lib->finish(en, o, def);
                          return o;
                        }});
  }
}

}  // namespace content::props
