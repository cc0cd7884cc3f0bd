// The engine: owns the scene objects, the hook lists, time, timed calls, routines, scenes and the
// systems plugged into the frame. `tick(dt)` is the frame; its order is written once, in EngineFrame.cpp, and the
// systems' order within each phase in SystemOrder.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"

namespace eng {

class Input;
class PrefStore;

/// An object template: a builder that makes one object (with its children and components).
struct Template {
  std::string name;
  std::function<GameObject&(Engine&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

using SceneBuilder = std::function<void(Engine&)>;

struct EngineConfig {
  int screenWidth = 1280;
  int screenHeight = 800;
  uint64_t seed = 1;
  bool echoLog = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process (the most recently created one still alive).
  static Engine* current();

  // Services of the core.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Input& input() { return *input_; }
  PrefStore& prefs() { return *prefs_; }
  void setPrefs(std::unique_ptr<PrefStore> store);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h);
  /// Whether frames reach the screen. Off, a frame still runs everything (the canvas's logic too)
  /// but the GPU draws nothing: tests that capture only some frames run the rest quickly.
  bool drawing() const { return drawing_; }
  void setDrawing(bool on) { drawing_ = on; }
  bool keepScreenAwake() const { return keepAwake_; }
  void setKeepScreenAwake(bool on) { keepAwake_ = on; }

  // Systems plugged into the frame.
  template <class S, class... Args>
  S& addSystem(Args&&... args);
  template <class S>
  S* system() const;

  // Objects.
  /// New active object at the root of the active scene (or under `parent`).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  /// Destroys at the end of this frame, or once `delay` seconds of scaled time have passed.
  void destroy(GameObject& object, float delay = 0);
  void destroy(Component& component);
  /// Moves a root object (and its children) to the scene that survives loads.
  void dontDestroyOnLoad(GameObject& object);
  /// Whether the pointer is to a live object (safe on dangling pointers; a linear scan, so prefer handles).
  bool isAlive(const GameObject* object) const;

  /// First object with this name, active ones only (loaded scenes, creation order).
  GameObject* find(std::string_view name) const;
  GameObject* findIncludingInactive(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  /// First component of type T on an active object.
  template <class T>
  T* findComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const;
  /// Every object of the loaded scenes, depth first in creation order.
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  /// Grows whenever a component is added or an object or scene changes; caches key on it.
  uint64_t structureSerial() const { return structureSerial_; }

  // Templates.
  void registerTemplate(Template t);
  const Template* findTemplate(std::string_view name) const;
  /// Makes a copy from a template; the copy's creation hooks have run when this returns.
  GameObject& instantiate(const Template& t);
  GameObject& instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);

  // Scenes.
  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;
  /// Loads at the end of this frame: every object not marked to survive is destroyed first.
  void loadScene(std::string name);
  /// Loads at once (start-up and tests).
  void loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneLoadCount() const { return sceneLoads_; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }

  /// Runs one frame of `dt` real seconds.
  void tick(float dt);
  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  /// While paused (app in the background) ticks keep time frozen and run nothing but input.
  /// Pausing tells the components and makes the preferences durable.
  void setPaused(bool p);
  /// Tells every component the app quits, then makes the preferences durable.
  void applicationQuit();
  bool paused() const { return paused_; }

  // Used by Component.
  void addTimedCall(Component& owner, std::string name, float delay, float interval, std::function<void()> fn,
                    bool realTime = false);
  void cancelTimedCalls(const Component& owner, std::string_view name, bool all);
  bool hasTimedCall(const Component& owner, std::string_view name) const;
  RoutineId startRoutine(Component& owner, Routine routine);
  void stopRoutine(const Component& owner, RoutineId id);
  void stopRoutines(const Component& owner);
  bool routineRunning(RoutineId id) const;

  // Used by GameObject and Component.
  void attachComponent(GameObject& o, Component& c);
  void objectActivationChanged(GameObject& o);
  void componentEnabledChanged(Component& c);
  GameObject* resolveObject(HandleId id) const;
  Component* resolveComponent(HandleId id) const;
  void reparented(GameObject& o, GameObject* oldParent);

  /// Objects created while this is above zero wake only when it drops back to zero.
  struct DeferAwake {
    explicit DeferAwake(Engine& e) : e_(e) { ++e_.deferDepth_; }
    ~DeferAwake() { e_.endDefer(); }
    Engine& e_;
  };

 private:
  enum HookList { kUpdateList, kLateList, kFixedList, kHookLists };
  struct Slot {
    void* ptr = nullptr;
    uint32_t serial = 0;
  };
  struct TimedCall {
    HandleId owner;
    std::string name;
    double due;
    float interval;  // < 0: once
    std::function<void()> fn;
    uint64_t order;
    bool realTime = false;  // due on realtimeSinceStartup, not on scaled time
    bool cancelled = false;
  };
  struct RoutineEntry {
    HandleId owner;
    RoutineId id;
    Routine::Handle handle;
  };
  struct DelayedDestroy {
    ObjectRef object;
    double due;
  };

  void runFixedSteps(float scaledDt);
  void runStarts();
  void runHooks(HookList list);
  void runTimedCalls();
  void runRoutines();
  void flushDestroyed();
  void applySceneLoad();
  void endDefer();
  void wake(GameObject& o);
  void refreshActivation(GameObject& o, bool parentActive);
  void setLive(Component& c, bool live);
  void addToHooks(Component& c);
  void removeFromHooks(Component& c);
  void compact(HookList list);
  void destroyObjectNow(GameObject& o);
  void callDestroyHooks(GameObject& o);
  void freeObject(GameObject* o);
  void releaseComponent(Component& c);
  HandleId allocSlot(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, void* ptr);
  std::vector<GameObject*>& rootsOf(int sceneId);
  void walk(const std::function<bool(GameObject&)>& fn, bool includeInactive) const;
  bool resumeRoutine(RoutineEntry& e);
  void sortSystems();

  EngineConfig config_;
  Engine* previous_ = nullptr;
  Time time_;
  Log log_;
  Random random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PrefStore> prefs_;
  int screenWidth_, screenHeight_;
  bool keepAwake_ = false;
  bool drawing_ = true;
  bool quit_ = false;
  bool paused_ = false;

  std::vector<std::unique_ptr<System>> systems_;
  /// By the type's slot (systemSlot<S>()): found many times a frame, so an index, not a hash of
  /// the type's name.
  std::vector<System*> systemBySlot_;
  static size_t nextSystemSlot() {
    static size_t next = 0;
    return next++;
  }
  template <class S>
  static size_t systemSlot() {
    static const size_t slot = nextSystemSlot();
    return slot;
  }

  std::vector<Slot> objectSlots_, componentSlots_;
  std::vector<uint32_t> freeObjectSlots_, freeComponentSlots_;
  std::vector<GameObject*> sceneRoots_;       // active scene (id 1)
  std::vector<GameObject*> persistentRoots_;  // survives loads (id 0)
  uint64_t structureSerial_ = 1;

  std::vector<Component*> hooks_[kHookLists];
  bool hookHoles_[kHookLists] = {};
  int iterating_[kHookLists] = {};
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startScratch_;
  std::vector<Component*> pendingAwake_;
  int deferDepth_ = 0;

  std::vector<ObjectRef> destroyQueue_;
  std::vector<HandleId> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroy_;

  std::vector<TimedCall> timedCalls_;
  std::vector<TimedCall> dueScratch_;
  uint64_t timedOrder_ = 0;
  bool runningTimedCalls_ = false;
  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutine_ = 1;
  RoutineId currentRoutine_ = 0;
  std::vector<RoutineId> stopAfterResume_;
  double fixedAccumulator_ = 0;

  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::unordered_map<std::string, Template> templates_;
  std::string sceneName_;
  std::string pendingScene_;
  int sceneLoads_ = 0;
  float smoothDt_ = 0;
};

/// The current engine; asserts that one exists.
Engine& engine();

template <class S, class... Args>
S& Engine::addSystem(Args&&... args) {
  auto s = std::make_unique<S>(std::forward<Args>(args)...);
  S& ref = *s;
  const size_t slot = systemSlot<S>();
  if (systemBySlot_.size() <= slot) systemBySlot_.resize(slot + 1, nullptr);
  systemBySlot_[slot] = s.get();
  systems_.push_back(std::move(s));
  sortSystems();
  return ref;
}

template <class S>
S* Engine::system() const {
  const size_t slot = systemSlot<S>();
  return slot < systemBySlot_.size() ? static_cast<S*>(systemBySlot_[slot]) : nullptr;
}

// Handles resolve many times a frame: defined here so the lookup is inlined into its callers.
inline GameObject* Engine::resolveObject(HandleId id) const {
  if (id.serial == 0 || id.index >= objectSlots_.size()) return nullptr;
  const Slot& s = objectSlots_[id.index];
  return s.serial == id.serial ? static_cast<GameObject*>(s.ptr) : nullptr;
}

inline Component* Engine::resolveComponent(HandleId id) const {
  if (id.serial == 0 || id.index >= componentSlots_.size()) return nullptr;
  const Slot& s = componentSlots_[id.index];
  return s.serial == id.serial ? static_cast<Component*>(s.ptr) : nullptr;
}

template <class T>
T* Engine::findComponent(bool includeInactive) const {
  T* found = nullptr;
  walk([&](GameObject& o) { return (found = o.getComponent<T>()) != nullptr; }, includeInactive);
  return found;
}

template <class T>
std::vector<T*> Engine::findComponents(bool includeInactive) const {
  std::vector<T*> out;
  walk(
      [&](GameObject& o) {
        o.getComponents(out);
        return false;
      },
      includeInactive);
  return out;
}

}  // namespace eng
