// The engine's lifetime, the current engine, its services and the systems' sorting. The frame is in
// EngineFrame.cpp; each other concept has a file of its own (EngineHooks, EngineTimedCalls,
// EngineRoutines, EngineHandles, EngineObjects, EngineDestroy, EngineFind, EngineTemplates,
// EngineScenes).
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/EngineCurrent.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"

namespace eng {

namespace detail {
Engine* gCurrent = nullptr;
}  // namespace detail

using detail::gCurrent;

namespace {
uint64_t gEngines = 0;  // each engine's structure serials start in a range of their own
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
  systemBySlot_.clear();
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

}  // namespace eng
