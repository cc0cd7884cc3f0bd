// Destroying objects and components: queued during the frame, carried out at its end.
#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

// A delayed request only records a reference and a due time: at time 10 with delay 2 it falls due
// at 12. The object stays unmarked until then, so a direct request can still destroy it sooner.
void Engine::destroy(GameObject& object, float delay) {
  if (object.destroyRequested_) return;
  if (delay > 0) {
    delayedDestroy_.push_back({ObjectRef(object), time_.time + delay});
    return;
  }
  // From here walk() passes over the object and its children, and a repeated request returns
  // early, though the object itself exists until the flush.
  object.destroyRequested_ = true;
  destroyQueue_.push_back(ObjectRef(object));
  ++structureSerial_;
}

void Engine::destroy(Component& component) {
  if (component.removed_) return;
  component.removed_ = true;
  componentDestroyQueue_.push_back(component.id_);
  ++structureSerial_;
}

void Engine::flushDestroyed() {
  if (!delayedDestroy_.empty()) {
    for (auto& d : delayedDestroy_) {
      if (d.due <= time_.time) {
        // With the default delay of 0 this feeds destroyQueue_, so delayedDestroy_ does not grow
        // under the loop and the object goes in this same flush.
        if (GameObject* o = d.object.get()) destroy(*o);
        d.object.reset();
      }
    }
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](const DelayedDestroy& d) { return d.object.isNull(); }),
                          delayedDestroy_.end());
  }
  // onDestroy hooks may ask for more destruction; keep going until both queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<HandleId> comps;
    // Swapped out first, because a hook that asks for more destruction appends to the member
    // queue; such requests wait for the next pass.
    comps.swap(componentDestroyQueue_);
    for (HandleId id : comps)
      if (Component* c = resolveComponent(id)) releaseComponent(*c);
    std::vector<ObjectRef> objs;
    objs.swap(destroyQueue_);
    for (const ObjectRef& r : objs)
      if (GameObject* o = r.get()) destroyObjectNow(*o);
  }
}

void Engine::releaseComponent(Component& c) {
  GameObject& o = *c.object_;
  c.removed_ = true;
  setLive(c, false);
  if (!c.destroyed_) {
    // Set before the hook, so onDestroy runs at most once per component; one that never awoke gets
    // no call.
    c.destroyed_ = true;
    if (c.awoken_) c.onDestroy();
  }
  cancelTimedCalls(c, {}, true);
  stopRoutines(c);
  std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
  std::replace(pendingAwake_.begin(), pendingAwake_.end(), &c, static_cast<Component*>(nullptr));
  // Zeroes the serial, so ids still held elsewhere stop resolving before the index is handed out
  // again.
  componentSlots_[c.id_.index] = {};
  freeComponentSlots_.push_back(c.id_.index);
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != o.components_.end()) o.components_.erase(it);  // deletes c
}

// Runs the hooks of a whole subtree, parents first, before freeObject() deletes any of it, so a
// hook can still reach its relatives.
void Engine::callDestroyHooks(GameObject& o) {
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    c->removed_ = true;
    if (c->awoken_) c->onDestroy();
  }
  for (size_t i = 0; i < o.children_.size(); ++i) callDestroyHooks(*o.children_[i]);
}

void Engine::destroyObjectNow(GameObject& o) {
  o.destroyRequested_ = true;
  // Disable the whole subtree, then onDestroy for it, then free it.
  if (o.activeInHierarchy_) {
    o.activeSelf_ = false;
    refreshActivation(o, false);
  }
  callDestroyHooks(o);
  if (o.parent_) {
    auto& sib = o.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
    o.parent_ = nullptr;
  } else {
    auto& roots = rootsOf(o.sceneId_);
    // The engine's destructor loops until the root lists are empty, so it relies on this removal
    // to end.
    roots.erase(std::remove(roots.begin(), roots.end(), &o), roots.end());
  }
  freeObject(&o);
  ++structureSerial_;
}

void Engine::freeObject(GameObject* o) {
  for (GameObject* ch : o->children_) {
    ch->parent_ = nullptr;
    freeObject(ch);
  }
  o->children_.clear();
  // Systems are told while the object's components still exist; its children are already freed.
  for (auto& s : systems_) s->objectDestroyed(*o);
  for (auto& c : o->components_) {
    cancelTimedCalls(*c, {}, true);
    stopRoutines(*c);
    std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
    std::replace(pendingAwake_.begin(), pendingAwake_.end(), c.get(), static_cast<Component*>(nullptr));
    componentSlots_[c->id_.index] = {};
    freeComponentSlots_.push_back(c->id_.index);
  }
  objectSlots_[o->id_.index] = {};
  freeObjectSlots_.push_back(o->id_.index);
  delete o;
}

}  // namespace eng
