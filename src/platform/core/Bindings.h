// Objects bound by name: a component lists the scene objects it works with as a static table of
// name -> member (`{"TU_Retry", &TimeUpHandler::mg_Retry}`), and one step fills those members, so a
// scene builder never copies its objects into a component's fields by hand.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"

namespace eng {

class Engine;
class GameObject;

template <class C>
struct Binding {
  std::string_view name;  ///< the object's name (a button's is its click tag)
  ObjectRef C::*field;
};

/// The object a binding names: first among the descendants of `scope` (a page's root, when
/// given), else the first in the scene (inactive ones included).
GameObject* findBound(const Engine& engine, const GameObject* scope, std::string_view name);
/// The one warning for names that bound to nothing: "<who>: no object named A, B".
void warnUnbound(std::string_view who, const std::string& names);

/// Fills each member of `target` listed in `table` with the object of that name (findBound). A
/// name found nowhere leaves its member as it was; all such names are warned about in one line.
/// Returns how many members were bound.
template <class C>
int bindByName(C& target, std::span<const Binding<C>> table, const Engine& engine, const GameObject* scope,
               std::string_view who) {
  int bound = 0;
  std::string missing;
  for (const Binding<C>& b : table) {
    if (GameObject* o = findBound(engine, scope, b.name)) {
      target.*b.field = ObjectRef(o);
      ++bound;
    } else {
      missing += (missing.empty() ? "" : ", ") + std::string(b.name);
    }
  }
  if (!missing.empty()) warnUnbound(who, missing);
  return bound;
}

/// Fills `list` with the objects `names` name, in their order (findBound). When any is missing the
/// list is left as it was and the missing names are warned about in one line. Returns whether it
/// was filled.
bool bindListByName(std::vector<ObjectRef>& list, std::span<const std::string_view> names, const Engine& engine,
                    const GameObject* scope, std::string_view who);

/// The same for a component that lists its objects as `static std::span<const Binding<C>> elements()`.
template <class C>
int bindElements(C& component, const GameObject* scope) {
  return bindByName(component, C::elements(), component.engine(), scope, component.typeName());
}

}  // namespace eng
