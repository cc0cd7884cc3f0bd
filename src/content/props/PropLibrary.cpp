#include "content/props/PropLibrary.h"

namespace content::props {

std::vector<PropInfo> PropLibrary::infosOf(const std::vector<PropSpec>& specs) {
  std::vector<PropInfo> v;
  v.reserve(specs.size());
  for (const PropSpec& s : specs) v.push_back(s.info);
  return v;
}

void registerTemplates(eng::Engine& e, const std::shared_ptr<const PropLibrary>& lib) {
  for (size_t i = 0; i < lib->specs.size(); ++i) {
    const std::string& name = lib->specs[i].info.templateName;
    if (e.findTemplate(name)) continue;
    e.registerTemplate({name, [lib, i](eng::Engine& en) -> eng::GameObject& {
                          const PropSpec& spec = lib->specs[i];
                          eng::GameObject& o = buildProp(en, spec, lib->material);
                          if (lib->finish) lib->finish(en, o, spec);
                          return o;
                        }});
  }
}

}  // namespace content::props
