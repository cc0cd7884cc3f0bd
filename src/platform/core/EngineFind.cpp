// Finding objects by name and tag, and walking the loaded scenes.
#include "platform/core/Engine.h"

namespace eng {

// Goes depth first, each object before its children, the active scene's roots before the
// persistent ones. A true from fn ends the whole walk, as visit passes it up through each level.
void Engine::walk(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
  std::function<bool(GameObject&)> visit = [&](GameObject& o) {
    // Skips the whole branch, even when inactive objects are wanted.
    if (o.destroyRequested_) return false;
    if (!includeInactive && !o.activeInHierarchy_) return false;
    if (fn(o)) return true;
    // Indexed, since fn may add children and grow the vector.
    for (size_t i = 0; i < o.children_.size(); ++i)
      if (visit(*o.children_[i])) return true;
    return false;
  };
  for (auto* roots : {&sceneRoots_, &persistentRoots_})
    for (size_t i = 0; i < roots->size(); ++i)
      if (visit(*(*roots)[i])) return;
}

GameObject* Engine::find(std::string_view name) const {
  GameObject* found = nullptr;
  // The comma expression stores the match and yields true, which stops the walk at the first one.
  walk([&](GameObject& o) { return o.name_ == name ? (found = &o, true) : false; }, false);
  return found;
}

GameObject* Engine::findIncludingInactive(std::string_view name) const {
  GameObject* found = nullptr;
  walk([&](GameObject& o) { return o.name_ == name ? (found = &o, true) : false; }, true);
  return found;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  walk([&](GameObject& o) { return o.tag_ == tag ? (found = &o, true) : false; }, false);
  return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  walk(
      [&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
        // Always false, so the walk goes on past each match.
        return false;
      },
      false);
  return out;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
  walk(
      [&](GameObject& o) {
        fn(o);
        return false;
      },
      true);
}

}  // namespace eng
