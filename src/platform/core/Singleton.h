// Single instances of the game's controllers.
//  - lazyInstance<T>(): the first use searches the loaded scenes for an active T and caches it;
//    a destroyed instance (a scene load) is searched again.
//  - InstanceSlot<T>: a self-registered `Instance` reference; the last one registered wins.
#pragma once

#include "platform/core/Engine.h"

namespace eng {

template <class T>
T* lazyInstance() {
  static Ref<T> cached;
  static uint64_t missSerial = 0;
  Engine* e = Engine::current();
  if (!e) return nullptr;
  if (T* t = cached.get())
    if (!t->gameObject().destroyRequested()) return t;
  // Remember a miss until the scene's structure changes, so absent controllers cost nothing per frame.
  if (missSerial == e->structureSerial()) return nullptr;
  T* found = e->findComponent<T>();
  cached = Ref<T>(found);
  missSerial = found ? 0 : e->structureSerial();
  return found;
}

template <class T>
class InstanceSlot {
 public:
  void set(T* t) { ref_ = Ref<T>(t); }
  T* get() const { return ref_.get(); }
  T* operator->() const { return ref_.get(); }
  explicit operator bool() const { return ref_.get() != nullptr; }
  void clearIf(const T* t) {
    if (ref_.get() == t) ref_.reset();
  }

 private:
  Ref<T> ref_;
};

}  // namespace eng
