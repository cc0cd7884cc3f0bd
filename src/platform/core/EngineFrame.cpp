// The frame: Engine::tick and its fixed physics steps. The systems' order within each phase is the
// table in SystemOrder.h.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/EngineCurrent.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"

namespace eng {

using detail::gCurrent;

// Everything the game sees happens in this order, headless or in a window.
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
  const float scale = std::max(0.0f, time_.timeScale);
  const float scaledDt = realDt * scale;
  // The frame time is smoothed, then scaled: it stops with the scale at once (a paused world stands
  // still) and takes up a new scale without lagging behind it.
  smoothDt_ = time_.frameCount == 1 ? realDt : smoothDt_ + (realDt - smoothDt_) * 0.2f;
  time_.smoothDeltaTime = smoothDt_ * scale;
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

}  // namespace eng
