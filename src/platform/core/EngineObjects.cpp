// Objects: creating them, attaching components, waking and activating them, reparenting and
// moving them to the scene that survives loads.
#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

// Turns changes of structure and activation into component callbacks, over two root lists: scene
// id 0 selects the persistent one, other ids the scene's. Activation flows down from
// refreshActivation() through wake() to setLive(), where onEnable and onDisable are called. While
// deferDepth_ is above zero, first awakes queue in pendingAwake_ until endDefer() drains it.
// Callbacks can re-enter this code, so flags are set before a callback and read again after it.
std::vector<GameObject*>& Engine::rootsOf(int sceneId) { return sceneId == 0 ? persistentRoots_ : sceneRoots_; }

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto* o = new GameObject(*this, std::move(name));
  o->id_ = allocSlot(objectSlots_, freeObjectSlots_, o);
  ++structureSerial_;
  if (parent) {
    o->sceneId_ = parent->sceneId_;
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    o->sceneId_ = 1;
    sceneRoots_.push_back(o);
    o->activeInHierarchy_ = true;
  }
  return *o;
}

void Engine::attachComponent(GameObject& o, Component& c) {
  c.id_ = allocSlot(componentSlots_, freeComponentSlots_, &c);
  ++structureSerial_;
  for (const auto& s : systems_) s->componentAdded(c);
  if (!o.activeInHierarchy_) return;  // wakes when the object first becomes active
  if (deferDepth_ > 0) {
    pendingAwake_.push_back(&c);
    return;
  }
  c.awoken_ = true;
  c.awake();
  // awake() may have removed or disabled the component or deactivated its object, so all three are
  // tested again.
  if (!c.removed_ && c.enabled_ && o.activeInHierarchy_) setLive(c, true);
}

void Engine::endDefer() {
  if (--deferDepth_ > 0) return;
  // Wake what was created while deferred, in creation order (each: awake, then onEnable).
  std::vector<Component*> pending;
  // Swapping leaves the member list empty, so awakes deferred again by a callback cannot grow the
  // vector being walked.
  pending.swap(pendingAwake_);
  for (size_t i = 0; i < pending.size(); ++i) {
    Component* c = pending[i];
    // A component can be queued twice, by attachComponent() and again by wake() after an off-on
    // toggle; awoken_ skips the second entry.
    if (!c || c->removed_ || c->awoken_) continue;
    // Stays unawoken here; wake() picks it up when the object becomes active.
    if (!c->object_->activeInHierarchy_) continue;
    c->awoken_ = true;
    c->awake();
    if (!c->removed_ && c->enabled_ && c->object_->activeInHierarchy_) setLive(*c, true);
  }
}

void Engine::setLive(Component& c, bool live) {
  if (c.live_ == live) return;
  c.live_ = live;
  if (live) {
    c.onEnable();
    // onEnable() may have disabled the component through a nested setLive(), which must not be
    // undone by queuing it.
    if (!c.live_) return;
    if (!c.started_)
      pendingStart_.push_back(&c);
    else
      addToHooks(c);
  } else {
    removeFromHooks(c);
    c.onDisable();
  }
}

void Engine::wake(GameObject& o) {
  // Walks by index because awake() may attach components and reallocate the vector.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.removed_) continue;
    if (!c.awoken_) {
      if (deferDepth_ > 0) {
        pendingAwake_.push_back(&c);
        continue;
      }
      c.awoken_ = true;
      c.awake();
    }
    if (!o.activeInHierarchy_) return;  // a hook switched the object off again
    if (!c.removed_ && c.enabled_) setLive(c, true);
  }
}

void Engine::refreshActivation(GameObject& o, bool parentActive) {
  const bool active = parentActive && o.activeSelf_;
  if (active == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = active;
  if (active) {
    wake(o);
  } else {
    for (size_t i = 0; i < o.components_.size(); ++i) setLive(*o.components_[i], false);
  }
  // Passes the flag as it is now, not `active`: if a hook switched this object off during wake(),
  // children receive false instead of being woken under an inactive parent.
  for (size_t i = 0; i < o.children_.size(); ++i) refreshActivation(*o.children_[i], o.activeInHierarchy_);
}

void Engine::objectActivationChanged(GameObject& o) {
  ++structureSerial_;
  refreshActivation(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void Engine::componentEnabledChanged(Component& c) {
  // Before awake, enabled_ is only stored; it is read when the component wakes.
  if (!c.awoken_ || c.removed_) return;
  setLive(c, c.enabled_ && c.object_->activeInHierarchy_);
}

void Engine::reparented(GameObject& o, GameObject* oldParent) {
  ++structureSerial_;
  // Must run before setScene below, since sceneId_ still names the list that holds the object.
  if (!oldParent) {
    auto& roots = rootsOf(o.sceneId_);
    roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
  }
  if (!o.parent_) {
    rootsOf(o.sceneId_).push_back(&o);
  } else if (o.parent_->sceneId_ != o.sceneId_) {
    std::function<void(GameObject&)> setScene = [&](GameObject& g) {
      g.sceneId_ = o.parent_->sceneId_;
      for (auto* ch : g.children_) setScene(*ch);
    };
    setScene(o);
  }
  refreshActivation(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  // The whole tree moves, even when a child is passed, so a hierarchy never straddles two scenes.
  GameObject& root = *object.root();
  if (root.sceneId_ == 0) return;
  sceneRoots_.erase(std::remove(sceneRoots_.begin(), sceneRoots_.end(), &root), sceneRoots_.end());
  persistentRoots_.push_back(&root);
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.sceneId_ = 0;
    for (auto* ch : g.children_) mark(*ch);
  };
  mark(root);
  ++structureSerial_;
}

}  // namespace eng
