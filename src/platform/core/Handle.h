// Handles to scene objects and components: comparable forever, resolve to null once the target is gone.
// Serials are unique for the whole process, so a handle can never resolve to a later object.
#pragma once

#include <cstdint>

namespace eng {

class GameObject;
class Component;

struct HandleId {
  uint32_t index = 0;
  uint32_t serial = 0;  ///< 0 is the null handle
  bool operator==(const HandleId&) const = default;
};

GameObject* resolveObject(HandleId id);
Component* resolveComponent(HandleId id);

/// Handle to a scene object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* object);                         // NOLINT: implicit from a live object
  ObjectRef(const GameObject& object) : ObjectRef(&object) {}  // NOLINT

  GameObject* get() const { return resolveObject(id_); }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isNull() const { return id_.serial == 0; }
  HandleId id() const { return id_; }
  void reset() { id_ = {}; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

 private:
  HandleId id_;
};

/// Handle to a component of type T (or a base of it).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const T* c);              // NOLINT: implicit from a live component
  Ref(const T& c) : Ref(&c) {}  // NOLINT

  T* get() const { return static_cast<T*>(resolveComponent(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isNull() const { return id_.serial == 0; }
  HandleId id() const { return id_; }
  void reset() { id_ = {}; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return id_ == o.id();
  }

 private:
  HandleId id_;
};

}  // namespace eng
