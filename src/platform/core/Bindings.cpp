/*
 * Looks scene objects up by name, trying the given scope before the whole engine, and gathers
 * failed names into one warning.
 */
#include "platform/core/Bindings.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace eng {

GameObject* findBound(const Engine& engine, const GameObject* scope, std::string_view name) {
  if (scope)
    if (GameObject* o = scope->findDescendant(name)) return o;
  return engine.findIncludingInactive(name);
}

bool bindListByName(std::vector<ObjectRef>& list, std::span<const std::string_view> names, const Engine& engine,
                    const GameObject* scope, std::string_view who) {
  // Objects gather here and move into list only when no name failed, so a caller never sees it
  // half filled. With no names at all, list ends up empty and the result is true.
  std::vector<ObjectRef> found;
  std::string missing;
  for (std::string_view name : names) {
    if (GameObject* o = findBound(engine, scope, name))
      found.emplace_back(o);
    else
      missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  if (!missing.empty()) {
    warnUnbound(who, missing);
    return false;
  }
  list = std::move(found);
  return true;
}

void warnUnbound(std::string_view who, const std::string& names) {
  warn(std::string(who) + ": no object named " + names);
}

}  // namespace eng
