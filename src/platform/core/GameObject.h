// A scene object: name, tag, activation, a place in the hierarchy, a transform and components.
// Objects are created and destroyed through the Engine; destruction happens at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Message.h"
#include "platform/core/Transform.h"

namespace eng {

class Engine;
class Component;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return engine_; }
  ObjectRef ref() const { return ObjectRef(this); }
  HandleId id() const { return id_; }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  /// True once destruction was requested; the object lives until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }
  bool persistent() const { return sceneId_ == 0; }
  int sceneId() const { return sceneId_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  GameObject* root();
  /// Re-parents; keeps the world placement when `keepWorld` (else keeps the local values).
  void setParent(GameObject* parent, bool keepWorld = true);
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<GameObject*>& children() const { return children_; }
  /// Direct child by name, or a path "a/b/c" below this object. Includes inactive children.
  GameObject* findChild(std::string_view nameOrPath) const;
  /// Any descendant by name, depth first. Includes inactive ones.
  GameObject* findDescendant(std::string_view name) const;
  bool isDescendantOf(const GameObject& ancestor) const;

  template <class T, class... Args>
  T& addComponent(Args&&... args);
  /// First component of type T (or derived from T) on this object.
  template <class T>
  T* getComponent() const;
  template <class T>
  void getComponents(std::vector<T*>& out) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Delivers a message to every component of this object that receives it. Returns receivers reached.
  template <class M>
  requires requires { M::name; }
  int sendMessage(const M& message = M{});
  /// Same, by the message's registered name; logs once and returns 0 for an unknown name.
  int sendMessage(std::string_view name);

 private:
  friend class Engine;
  friend class Component;

  Engine& engine_;
  HandleId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int sceneId_ = 1;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the object is placed in a scene
  bool destroyRequested_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;

  Component& attach(std::unique_ptr<Component> c, uint32_t hookMask);
};

}  // namespace eng

#include "platform/core/Component.h"

namespace eng {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  if constexpr (requires { T::inspected; }) ref.inspectTable_ = &inspectTable<T>;
  attach(std::move(c), hookMaskOf<T>());
  return ref;
}

template <class T>
T* GameObject::getComponent() const {
  for (const auto& c : components_) {
    if (c->removed_) continue;
    if constexpr (std::is_final_v<T>) {
      // Nothing derives from a final class: comparing types is enough, and much cheaper.
      if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    } else if (auto* t = dynamic_cast<T*>(c.get())) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->removed_) continue;
    if constexpr (std::is_final_v<T>) {
      if (typeid(*c) == typeid(T)) out.push_back(static_cast<T*>(c.get()));
    } else if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
    }
  }
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (GameObject* ch : children_)
    if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  getComponents(out);
  for (GameObject* ch : children_) ch->getComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

template <class M>
requires requires { M::name; }
int GameObject::sendMessage(const M& message) {
  int reached = 0;
  // Receivers may add components while handling; walk by index over the list as it was.
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->removed_) continue;
    if (auto* r = dynamic_cast<Receiver<M>*>(c)) {
      r->receive(message);
      ++reached;
    }
  }
  return reached;
}

}  // namespace eng

namespace eng {
/// Shows or hides the object behind a handle; nothing when it is gone.
inline void setActive(const ObjectRef& object, bool active) {
  if (GameObject* o = object.get()) o->setActive(active);
}

template <class M>
void registerMessage() {
  messages::registerSender(M::name, [](GameObject& o) { return o.sendMessage(M{}); });
}
}  // namespace eng
