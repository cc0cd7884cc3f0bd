// Templates: named object builders, and copies made from them.
#include "platform/core/Engine.h"

namespace eng {

void Engine::registerTemplate(Template t) {
  // Copied first because t is moved from below. Registering a name again replaces its template.
  std::string name = t.name;
  templates_[name] = std::move(t);
}

const Template* Engine::findTemplate(std::string_view name) const {
  auto it = templates_.find(std::string(name));
  return it == templates_.end() ? nullptr : &it->second;
}

// The template must have a builder, as calling an empty std::function throws.
GameObject& Engine::instantiate(const Template& t) {
  GameObject* made;
  {
    DeferAwake defer(*this);
    made = &t.build(*this);
  }
  return *made;
}

GameObject& Engine::instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* made;
  {
    // Parent and position are set inside the scope, so awake already sees the copy in its final
    // place.
    DeferAwake defer(*this);
    made = &t.build(*this);
    if (parent) made->setParent(parent, false);
    made->transform().setPositionAndRotation(position, rotation);
  }
  return *made;
}

}  // namespace eng
