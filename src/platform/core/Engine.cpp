#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"

namespace eng {

namespace {
Engine* gCurrent = nullptr;
uint32_t gNextSerial = 1;  // process-wide, so a stale handle never matches a later object
uint64_t gEngines = 0;     // each engine's structure serials start in a range of their own
}  // namespace

Engine* Engine::current() { return gCurrent; }

Engine& engine() {
  assert(gCurrent && "no engine");
  return *gCurrent;
}

GameObject* resolveObject(HandleId id) { return gCurrent ? gCurrent->resolveObject(id) : nullptr; }
Component* resolveComponent(HandleId id) { return gCurrent ? gCurrent->resolveComponent(id) : nullptr; }

namespace detail {
double scaledNow() { return gCurrent ? gCurrent->time().time : 0; }
double realNow() { return gCurrent ? gCurrent->time().realtimeSinceStartup : 0; }
int64_t frameNow() { return gCurrent ? gCurrent->time().frameCount : 0; }
}  // namespace detail

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      input_(std::make_unique<Input>()),
      prefs_(std::make_unique<MemoryPrefStore>()),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight) {
  previous_ = gCurrent;
  gCurrent = this;
  structureSerial_ = (++gEngines) << 40;
  log_.setEcho(config.echoLog);
  input_->setScreenSize(screenWidth_, screenHeight_);
  // Slot 0 stays empty so a zeroed handle never resolves.
  objectSlots_.push_back({});
  componentSlots_.push_back({});
}

Engine::~Engine() {
  Engine* saved = gCurrent;
  gCurrent = this;
  // Fixed teardown: the scenes' objects (their hooks may still reach the systems), then the systems.
  for (auto* roots : {&sceneRoots_, &persistentRoots_}) {
    while (!roots->empty()) destroyObjectNow(*roots->back());
  }
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  timedCalls_.clear();
  systems_.clear();
  systemByType_.clear();
  prefs_->commit();
  gCurrent = (saved == this) ? previous_ : saved;
}

void Engine::setPrefs(std::unique_ptr<PrefStore> store) {
  if (store) prefs_ = std::move(store);
}

void Engine::setScreenSize(int w, int h) {
  screenWidth_ = std::max(1, w);
  screenHeight_ = std::max(1, h);
  input_->setScreenSize(screenWidth_, screenHeight_);
}

void Engine::setPaused(bool p) {
  if (p == paused_) return;
  paused_ = p;
  Engine* saved = gCurrent;
  gCurrent = this;
  std::vector<Component*> all;
  forEachObject([&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->awoken_ && !c->removed_) all.push_back(c.get());
  });
  for (Component* c : all) c->onApplicationPause(p);
  if (p) input_->releaseAll();
  prefs_->commit();
  gCurrent = saved;
}

void Engine::applicationQuit() {
  Engine* saved = gCurrent;
  gCurrent = this;
  std::vector<HandleId> all;
  forEachObject([&](GameObject& o) {
    for (auto& c : o.components_)
      if (c->awoken_ && !c->removed_) all.push_back(c->id_);
  });
  for (HandleId id : all)
    if (Component* c = resolveComponent(id)) c->onApplicationQuit();
  prefs_->commit();
  gCurrent = saved;
}

void Engine::sortSystems() {
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------------------------------------
// The frame. Everything the game sees happens in this order, headless or in a window.

void Engine::tick(float dt) {
  Engine* saved = gCurrent;
  gCurrent = this;
  if (!(dt >= 0)) dt = 0;

  // 1. Input: latch this frame's touches, keys, pointer and virtual axes.
  input_->beginFrame();
  for (auto& s : systems_) s->beginFrame(dt);
  if (paused_) {
    // In the background simulated time is frozen; nothing advances, so there is no burst on resume.
    time_.deltaTime = time_.unscaledDeltaTime = 0;
    gCurrent = saved;
    return;
  }

  const float realDt = std::min(dt, time_.maxDeltaTime);
  time_.frameCount++;
  time_.realtimeSinceStartup += dt;
  time_.unscaledDeltaTime = realDt;
  const float scaledDt = realDt * std::max(0.0f, time_.timeScale);
  smoothDt_ = time_.frameCount == 1 ? scaledDt : smoothDt_ + (scaledDt - smoothDt_) * 0.2f;
  time_.smoothDeltaTime = smoothDt_;
  time_.time += scaledDt;

  // 2. Physics at a fixed step on scaled time: physics-step hooks, then each system's step
  //    (the physics world steps and delivers its contact callbacks).
  runFixedSteps(scaledDt);
  time_.deltaTime = scaledDt;

  // 3. Per-frame hooks, then due timed calls, due routines, then tweens and animation.
  runStarts();
  runHooks(kUpdateList);
  runTimedCalls();
  runRoutines();
  for (auto& s : systems_) s->afterUpdate(scaledDt);

  // 4. Late hooks (cameras, end-of-frame checks).
  runHooks(kLateList);
  for (auto& s : systems_) s->afterLateUpdate();

  // 5. Destructions requested this frame, then a scene load requested this frame.
  flushDestroyed();
  applySceneLoad();

  // 6. Preferences made durable if anything changed (one transaction).
  prefs_->commit();

  // 7. Drawing.
  for (auto& s : systems_) s->draw();

  gCurrent = saved;
}

void Engine::runFixedSteps(float scaledDt) {
  fixedAccumulator_ += scaledDt;
  const double step = time_.fixedDeltaTime;
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= step && steps < time_.maxStepsPerFrame) {
    time_.inFixedStep = true;
    time_.deltaTime = static_cast<float>(step);
    runStarts();
    runHooks(kFixedList);
    for (auto& s : systems_) s->fixedStep(static_cast<float>(step));
    time_.inFixedStep = false;
    fixedAccumulator_ -= step;
    ++steps;
  }
  // A long frame drops the steps it could not catch up on, so it cannot spiral.
  if (fixedAccumulator_ >= step) fixedAccumulator_ = std::fmod(fixedAccumulator_, step);
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::runStarts() {
  if (pendingStart_.empty()) return;
  startScratch_.swap(pendingStart_);
  for (Component* c : startScratch_) {
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    c->start();
    if (c->live_) addToHooks(*c);
  }
  startScratch_.clear();
}

void Engine::runHooks(HookList list) {
  auto& hooks = hooks_[list];
  ++iterating_[list];
  const size_t n = hooks.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = hooks[i];
    if (!c) continue;
    switch (list) {
      case kUpdateList: c->update(); break;
      case kLateList: c->lateUpdate(); break;
      case kFixedList: c->fixedUpdate(); break;
      default: break;
    }
  }
  --iterating_[list];
  if (hookHoles_[list] && iterating_[list] == 0) compact(list);
}

void Engine::addToHooks(Component& c) {
  static constexpr uint32_t bits[kHookLists] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
  for (int l = 0; l < kHookLists; ++l) {
    if ((c.hookMask_ & bits[l]) && c.hookIndex_[l] < 0) {
      c.hookIndex_[l] = static_cast<int>(hooks_[l].size());
      hooks_[l].push_back(&c);
    }
  }
}

void Engine::removeFromHooks(Component& c) {
  for (int l = 0; l < kHookLists; ++l) {
    if (c.hookIndex_[l] >= 0) {
      hooks_[l][c.hookIndex_[l]] = nullptr;
      c.hookIndex_[l] = -1;
      hookHoles_[l] = true;
    }
  }
  // Outside an iteration the holes can be closed at once.
  for (int l = 0; l < kHookLists; ++l)
    if (hookHoles_[l] && iterating_[l] == 0) compact(static_cast<HookList>(l));
}

void Engine::compact(HookList list) {
  auto& hooks = hooks_[list];
  size_t w = 0;
  for (size_t r = 0; r < hooks.size(); ++r) {
    if (!hooks[r]) continue;
    hooks[r]->hookIndex_[list] = static_cast<int>(w);
    hooks[w++] = hooks[r];
  }
  hooks.resize(w);
  hookHoles_[list] = false;
}

// ---------------------------------------------------------------------------------------------
// Timed calls and routines.

void Engine::addTimedCall(Component& owner, std::string name, float delay, float interval,
                          std::function<void()> fn) {
  timedCalls_.push_back({owner.id_, std::move(name), time_.time + std::max(0.0f, delay), interval,
                         std::move(fn), timedOrder_++});
}

void Engine::cancelTimedCalls(const Component& owner, std::string_view name, bool all) {
  auto match = [&](const TimedCall& t) { return t.owner == owner.id_ && (all || t.name == name); };
  for (auto& t : timedCalls_)
    if (match(t)) t.cancelled = true;
  for (auto& t : dueScratch_)
    if (match(t)) t.cancelled = true;
}

bool Engine::hasTimedCall(const Component& owner, std::string_view name) const {
  for (const auto& t : timedCalls_)
    if (!t.cancelled && t.owner == owner.id_ && t.name == name) return true;
  return false;
}

void Engine::runTimedCalls() {
  if (timedCalls_.empty()) return;
  const double now = time_.time;
  // Move the due calls out (calls made while running land in timedCalls_ for later frames).
  auto due = [&](const TimedCall& t) { return t.cancelled || t.due <= now; };
  auto split = std::stable_partition(timedCalls_.begin(), timedCalls_.end(),
                                     [&](const TimedCall& t) { return !due(t); });
  if (split == timedCalls_.end()) return;
  dueScratch_.clear();
  std::move(split, timedCalls_.end(), std::back_inserter(dueScratch_));
  timedCalls_.erase(split, timedCalls_.end());
  std::stable_sort(dueScratch_.begin(), dueScratch_.end(), [](const TimedCall& a, const TimedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (size_t i = 0; i < dueScratch_.size(); ++i) {
    if (dueScratch_[i].cancelled || !resolveComponent(dueScratch_[i].owner)) continue;
    std::function<void()> fn = std::move(dueScratch_[i].fn);
    fn();
    TimedCall& t = dueScratch_[i];
    if (t.interval >= 0 && !t.cancelled && resolveComponent(t.owner)) {
      t.due += std::max(t.interval, 1e-4f);
      t.fn = std::move(fn);
      timedCalls_.push_back(std::move(t));
    }
  }
  dueScratch_.clear();
}

RoutineId Engine::startRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return 0;
  const RoutineId id = nextRoutine_++;
  routines_.push_back({owner.id_, id, h});
  // Run at once up to the first wait.
  RoutineEntry entry = routines_.back();
  if (!resumeRoutine(entry)) {
    for (auto& r : routines_)
      if (r.id == id) r.handle = {};
  }
  return id;
}

// Resumes one routine; returns false when it has finished (its frame is then destroyed).
bool Engine::resumeRoutine(RoutineEntry& e) {
  const RoutineId outer = currentRoutine_;
  currentRoutine_ = e.id;
  e.handle.resume();
  currentRoutine_ = outer;
  const bool stopped = std::find(stopAfterResume_.begin(), stopAfterResume_.end(), e.id) != stopAfterResume_.end();
  if (stopped) stopAfterResume_.erase(std::remove(stopAfterResume_.begin(), stopAfterResume_.end(), e.id), stopAfterResume_.end());
  if (e.handle.done() || stopped) {
    e.handle.destroy();
    return false;
  }
  return true;
}

void Engine::stopRoutine(const Component& owner, RoutineId id) {
  for (auto& r : routines_) {
    if (r.id != id || r.owner != owner.id_ || !r.handle) continue;
    if (r.id == currentRoutine_) {
      stopAfterResume_.push_back(r.id);  // cannot destroy a frame that is running
    } else {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void Engine::stopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner == owner.id_ && r.handle) stopRoutine(owner, r.id);
}

bool Engine::routineRunning(RoutineId id) const {
  for (const auto& r : routines_)
    if (r.id == id) return static_cast<bool>(r.handle);
  return false;
}

void Engine::runRoutines() {
  if (routines_.empty()) return;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry e = routines_[i];  // copy: resuming may start routines and grow the list
    if (!e.handle) continue;
    const auto& p = e.handle.promise();
    bool ready = time_.frameCount > p.sinceFrame;
    if (p.wait == Routine::Wait::ScaledSeconds) ready = ready && time_.time + 1e-9 >= p.wakeAt;
    if (p.wait == Routine::Wait::RealSeconds) ready = ready && time_.realtimeSinceStartup + 1e-9 >= p.wakeAt;
    if (!ready) continue;
    if (!resumeRoutine(e)) {
      for (auto& r : routines_)
        if (r.id == e.id) r.handle = {};
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.handle; }),
                  routines_.end());
}

// ---------------------------------------------------------------------------------------------
// Objects and components.

HandleId Engine::allocSlot(std::vector<Slot>& slots, std::vector<uint32_t>& freeList, void* ptr) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  const uint32_t serial = gNextSerial++;
  slots[index] = {ptr, serial};
  return {index, serial};
}

GameObject* Engine::resolveObject(HandleId id) const {
  if (id.serial == 0 || id.index >= objectSlots_.size()) return nullptr;
  const Slot& s = objectSlots_[id.index];
  return s.serial == id.serial ? static_cast<GameObject*>(s.ptr) : nullptr;
}

Component* Engine::resolveComponent(HandleId id) const {
  if (id.serial == 0 || id.index >= componentSlots_.size()) return nullptr;
  const Slot& s = componentSlots_[id.index];
  return s.serial == id.serial ? static_cast<Component*>(s.ptr) : nullptr;
}

bool Engine::isAlive(const GameObject* o) const {
  // Never dereference: the pointer may be to an object already freed.
  if (!o) return false;
  for (const Slot& s : objectSlots_)
    if (s.ptr == o) return true;
  return false;
}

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
  if (!o.activeInHierarchy_) return;  // wakes when the object first becomes active
  if (deferDepth_ > 0) {
    pendingAwake_.push_back(&c);
    return;
  }
  c.awoken_ = true;
  c.awake();
  if (!c.removed_ && c.enabled_ && o.activeInHierarchy_) setLive(c, true);
}

void Engine::endDefer() {
  if (--deferDepth_ > 0) return;
  // Wake what was created while deferred, in creation order (each: awake, then onEnable).
  std::vector<Component*> pending;
  pending.swap(pendingAwake_);
  for (size_t i = 0; i < pending.size(); ++i) {
    Component* c = pending[i];
    if (!c || c->removed_ || c->awoken_) continue;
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
  for (size_t i = 0; i < o.children_.size(); ++i) refreshActivation(*o.children_[i], o.activeInHierarchy_);
}

void Engine::objectActivationChanged(GameObject& o) {
  ++structureSerial_;
  refreshActivation(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void Engine::componentEnabledChanged(Component& c) {
  if (!c.awoken_ || c.removed_) return;
  setLive(c, c.enabled_ && c.object_->activeInHierarchy_);
}

void Engine::reparented(GameObject& o, GameObject* oldParent) {
  ++structureSerial_;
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

void Engine::destroy(GameObject& object, float delay) {
  if (object.destroyRequested_) return;
  if (delay > 0) {
    delayedDestroy_.push_back({ObjectRef(object), time_.time + delay});
    return;
  }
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
    c.destroyed_ = true;
    if (c.awoken_) c.onDestroy();
  }
  cancelTimedCalls(c, {}, true);
  stopRoutines(c);
  std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
  std::replace(pendingAwake_.begin(), pendingAwake_.end(), &c, static_cast<Component*>(nullptr));
  componentSlots_[c.id_.index] = {};
  freeComponentSlots_.push_back(c.id_.index);
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != o.components_.end()) o.components_.erase(it);  // deletes c
}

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

// ---------------------------------------------------------------------------------------------
// Finding.

void Engine::walk(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
  std::function<bool(GameObject&)> visit = [&](GameObject& o) {
    if (o.destroyRequested_) return false;
    if (!includeInactive && !o.activeInHierarchy_) return false;
    if (fn(o)) return true;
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
  walk([&](GameObject& o) { if (o.tag_ == tag) out.push_back(&o); return false; }, false);
  return out;
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
  walk([&](GameObject& o) { fn(o); return false; }, true);
}

// ---------------------------------------------------------------------------------------------
// Templates and scenes.

void Engine::registerTemplate(Template t) {
  std::string name = t.name;
  templates_[name] = std::move(t);
}

const Template* Engine::findTemplate(std::string_view name) const {
  auto it = templates_.find(std::string(name));
  return it == templates_.end() ? nullptr : &it->second;
}

GameObject& Engine::instantiate(const Template& t) {
  GameObject* made;
  {
    DeferAwake defer(*this);
    made = &t.build(*this);
  }
  return *made;
}

GameObject& Engine::instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
  GameObject* made;
  {
    DeferAwake defer(*this);
    made = &t.build(*this);
    if (parent) made->setParent(parent, false);
    made->transform().setPositionAndRotation(position, rotation);
  }
  return *made;
}

void Engine::registerScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::hasScene(std::string_view name) const { return scenes_.count(std::string(name)) > 0; }

void Engine::loadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::applySceneLoad() {
  if (pendingScene_.empty()) return;
  std::string name;
  name.swap(pendingScene_);
  loadSceneNow(name);
}

void Engine::loadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log_.write("scene: no scene named \"" + name + "\"; staying in \"" + sceneName_ + "\"");
    return;
  }
  while (!sceneRoots_.empty()) destroyObjectNow(*sceneRoots_.back());
  flushDestroyed();
  delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                       [](const DelayedDestroy& d) { return !d.object; }),
                        delayedDestroy_.end());
  sceneName_ = name;
  ++sceneLoads_;
  ++structureSerial_;
  {
    DeferAwake defer(*this);
    it->second(*this);
  }
  for (auto& s : systems_) s->sceneLoaded(name);
}

}  // namespace eng
