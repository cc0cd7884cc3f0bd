#include "platform/core/Bindings.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

GameObject* findBound(const Engine& engine, const GameObject* scope, std::string_view name) {
  if (scope)
    if (GameObject* o = scope->findDescendant(name)) return o;
  return engine.findIncludingInactive(name);
}

void warnUnbound(std::string_view who, const std::string& names) {
  warn(std::string(who) + ": no object named " + names);
}

}  // namespace eng
