// Routines: coroutines owned by a component, resumed once a frame when their wait is over.
#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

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
  if (stopped)
    stopAfterResume_.erase(std::remove(stopAfterResume_.begin(), stopAfterResume_.end(), e.id), stopAfterResume_.end());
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

}  // namespace eng
