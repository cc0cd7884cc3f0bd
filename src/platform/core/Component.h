// Components: behaviour attached to a scene object. Override only the hooks you need; the engine
// calls only overridden hooks (each kind of hook keeps its own list). Hooks must be public.
//
// Order: awake when the component is created on an active object (or when its object first becomes
// active), onEnable each time it becomes active and enabled, start before its first per-frame or
// physics-step hook, then fixedUpdate per physics step, update and lateUpdate per frame,
// onDisable when it stops being active and enabled, onDestroy at its end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Contact.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
class DumpWriter;

enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookCollisionEnter = 1u << 3,
  kHookCollisionStay = 1u << 4,
  kHookTriggerEnter = 1u << 5,
  kHookTriggerExit = 1u << 6,
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  HandleId id() const { return id_; }
  template <class Self>
  Ref<Self> refAs() const {
    return Ref<Self>(static_cast<const Self*>(this));
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  uint32_t hookMask() const { return hookMask_; }

  template <class T>
  T* getComponent() const;

  // Hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onTriggerEnter(const Collision&) {}
  virtual void onTriggerExit(const Collision&) {}
  /// The app is quitting (called on every awake component before the scene ends).
  virtual void onApplicationQuit() {}
  /// The app went to the background (true) or came back (false).
  virtual void onApplicationPause(bool /*paused*/) {}

  /// Writes this component's fields for inspection (the runner's --dump): by default the rows of its
  /// class's static `inspected` table (DumpWriter.h), if it has one. An override may write the table too.
  virtual void inspect(DumpWriter& out) const;
  /// Name used in inspection; the class name by default.
  virtual std::string typeName() const;

  // Timed calls, on scaled time; they belong to this component and end with it.
  void invoke(std::string name, float delay, std::function<void()> call);
  /// A timed call on real time: due while the time scale is 0 too (pages over a paused world).
  void invokeRealtime(std::string name, float delay, std::function<void()> call);
  void invokeRepeating(std::string name, float delay, float interval, std::function<void()> call);
  void cancelInvoke(std::string_view name);
  void cancelAllInvokes();
  bool isInvoking(std::string_view name) const;

  // Step-wise routines (C++20 coroutines); they belong to this component and end with it.
  // The routine runs at once up to its first wait.
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  bool isRoutineRunning(RoutineId id) const;

 private:
  friend class Engine;
  friend class GameObject;
  template <class T>
  friend class Ref;

  GameObject* object_ = nullptr;
  void (*inspectTable_)(const Component&, DumpWriter&) = nullptr;  // set when the class has a table
  HandleId id_;
  uint32_t hookMask_ = 0;
  int hookIndex_[3] = {-1, -1, -1};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;       // onEnable called, onDisable not yet
  bool removed_ = false;    // destruction requested
  bool destroyed_ = false;  // onDestroy called
};

/// Which hooks T overrides, worked out at compile time from the member pointer types.
template <class T>
constexpr uint32_t hookMaskOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  using ContactHook = void (Component::*)(const Collision&);
  if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), ContactHook>) m |= kHookCollisionEnter;
  if constexpr (!std::is_same_v<decltype(&T::onCollisionStay), ContactHook>) m |= kHookCollisionStay;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), ContactHook>) m |= kHookTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), ContactHook>) m |= kHookTriggerExit;
  return m;
}

/// Writes T's `inspected` table (defined in DumpWriter.h, which every header with a table includes).
template <class T>
void inspectTable(const Component& c, DumpWriter& out);

template <class T>
Ref<T>::Ref(const T* c) {
  if (c) id_ = static_cast<const Component*>(c)->id_;
}

}  // namespace eng
