// Hook lists: components listed for the per-frame, late and physics-step hooks they override, and
// the start hook run before a component's first hook.
#include "platform/core/Engine.h"

namespace eng {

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
  // Components listed during the run wait for the next one (the count is taken first, and the
  // list is indexed afresh since it may grow); a removed one leaves a hole. One loop per kind of
  // hook, so the list's kind is not tested for every component.
  const size_t n = hooks.size();
  switch (list) {
    case kUpdateList:
      for (size_t i = 0; i < n; ++i)
        if (Component* c = hooks[i]) c->update();
      break;
    case kLateList:
      for (size_t i = 0; i < n; ++i)
        if (Component* c = hooks[i]) c->lateUpdate();
      break;
    case kFixedList:
      for (size_t i = 0; i < n; ++i)
        if (Component* c = hooks[i]) c->fixedUpdate();
      break;
    default:
      break;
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

}  // namespace eng
