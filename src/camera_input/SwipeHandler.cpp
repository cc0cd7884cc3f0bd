/*
 * Turns mouse and finger drags into a scrolling value that settles on whole steps, and lays out a
 * row of objects by it. While a drag lasts, smoothValue follows the pointer; on release the recent
 * movement decides currentValue, and a spring then eases smoothValue towards it. SwipeManager
 * configures the handler from its object count, calls Setup() after setting the widths and limits,
 * and reads smoothValue every frame to place the objects.
 */
#include "camera_input/SwipeHandler.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenElement.h"
#include "ui/ScaleController.h"

namespace {
// A critically damped spring towards `target` (the usual smooth-damp step).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  // No time has passed, and the division by dt below needs a positive value.
  if (dt <= 0) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // A cheap approximation of e to the power -x, the decay over this step.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to the target is what keeps the speed near maxSpeed.
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step has passed the target: it then lands exactly on it and the velocity becomes
  // 0, so there is no swing back.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / dt;
  }
  return output;
}
bool emptyRect(const eng::Rect& r) { return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0; }
}  // namespace

SwipeHandler* SwipeHandler::Instance() { return eng::lazyInstance<SwipeHandler>(); }

void SwipeHandler::CalculateEdgeRectsFromMouseRect(eng::Rect r) {
  leftEdgeRectForClickSwitch = {r.x, r.y, r.width / 2, r.height};
  rightEdgeRectForClickSwitch = {r.x + r.width / 2, r.y, r.width / 2, r.height};
}

void SwipeHandler::SetEdgeRects(eng::Rect left, eng::Rect right) {
  leftEdgeRectForClickSwitch = left;
  rightEdgeRectForClickSwitch = right;
}

void SwipeHandler::Setup() {
  // Steps per unit of pointer travel: with partWidth 240, a drag of 240 moves the value by 1. A
  // zero width gives 0, so drags have no effect.
  partFactor = partWidth != 0 ? 1.0f / partWidth : 0.0f;
  // Taken before startValue replaces currentValue, so the spring eases from the old step to the
  // start step.
  smoothValue = static_cast<float>(currentValue);
  currentValue = startValue;
  // Edge areas set beforehand are kept; only an all-zero left one brings in the two halves of
  // mouseRect.
  if (emptyRect(leftEdgeRectForClickSwitch)) CalculateEdgeRectsFromMouseRect(mouseRect);
  // An all-zero matrix has no inverse, which convert() needs.
  if (matrix == eng::Mat4(0.0f)) matrix = eng::Mat4(1.0f);
}

void SwipeHandler::start() {
  if (clickEdgeToSwitch && !allowInput)
    eng::log("You have enabled clickEdgeToSwitch, but it will not work because allowInput is disabled!");
  realtimeStamp_ = engine().time().realtimeSinceStartup;
  invoke("Setup", 0.2f, [this] {
    // The flag is read when the delayed call runs, so SwipeManager::start() can still set it after
    // this start().
    if (!skipAutoSetup) Setup();
  });
}

eng::Vec2 SwipeHandler::convert(eng::Vec2 p) const {
  // Flips y before undoing the matrix: on a screen 720 high, y 700 becomes 20.
  const eng::Vec4 v = glm::inverse(matrix) * eng::Vec4(p.x, static_cast<float>(engine().screenHeight()) - p.y, 0, 1);
  return {v.x, v.y};
}

void SwipeHandler::beginDrag() {
  // Adds the pointer's offset so that the first drag() gives back the same value. From value 2 at
  // x 480 with factor 1/240 this is 4; moving left to x 240 then gives 3.
  smoothStartPos_ = smoothValue + tPos_.x * partFactor;
  // A history full of the present value means no momentum from an earlier drag.
  prevSmoothValue.fill(smoothValue);
}

void SwipeHandler::drag(float x) {
  // The value may be pulled past either end by tempSmoothValue; the spring brings it back after
  // release.
  smoothValue = std::clamp(smoothStartPos_ - x * partFactor, -tempSmoothValue, maxValue + tempSmoothValue);
}

void SwipeHandler::pushHistory() {
  // Runs from the oldest entry down, so each value is copied before it is overwritten.
  for (size_t i = prevSmoothValue.size() - 1; i > 0; --i) prevSmoothValue[i] = prevSmoothValue[i - 1];
  prevSmoothValue[0] = smoothValue;
}

// Momentum is the value less the mean of the last five. For value 1.4 and history 1.3, 1.2, 1.1,
// 1.0, 1.0 the mean is 1.12, so the projection is 1.68; from step 1 with offset 0.3 that goes to
// step 2.
int SwipeHandler::releaseTarget(float value, const std::array<float, 5>& history, int current, int maxValue,
                                float offset, float* momentumOut) {
  float sum = 0;
  for (float h : history) sum += h;
  const float momentum = value - sum / static_cast<float>(history.size());
  const float projected = value + momentum;
  if (momentumOut) *momentumOut = momentum;
  if (std::abs(projected - static_cast<float>(current)) <= offset) return current;
  // Halves go to the even neighbour (the default rounding mode).
  return std::clamp(static_cast<int>(std::nearbyint(projected)), 0, maxValue);
}

void SwipeHandler::release() {
  float momentum = 0;
  const int target = releaseTarget(smoothValue, prevSmoothValue, currentValue, maxValue, smoothDragOffset, &momentum);
  // Repeats the test in releaseTarget(), so the spring takes on the momentum only when the drag
  // went beyond the offset.
  if (std::abs(smoothValue + momentum - static_cast<float>(currentValue)) > smoothDragOffset) {
    currentValue = target;
    xVelocity_ = momentum;
  }
}

void SwipeHandler::update() {
  if (!controlEnabled) return;
  touched_ = false;
  eng::Input& in = engine().input();
  if (allowInput) {
    // The primary pointer also follows the first finger; with fingers down only the touches count.
    const bool mouse = in.touchCount() == 0 && (in.mouseButtonHeld(0) || in.mouseButtonUp(0) || in.mouseButtonDown(0));
    if (!mouse) mouseStartArea_ = 0;
    if (mouse) {
      tPos_ = convert(in.mousePosition());
      // Only the press must fall inside mouseRect; the drag may then leave it.
      if (in.mouseButtonDown(0) && mouseRect.contains(tPos_)) mouseStartArea_ = 1;
      if (mouseStartArea_ == 1) {
        touched_ = true;
        if (in.mouseButtonDown(0)) {
          mStartPos_ = tPos_;
          beginDrag();
        }
        drag(tPos_.x);
        if (in.mouseButtonUp(0)) {
          const eng::Vec2 d = tPos_ - mStartPos_;
          // Squared distance: a move of (3, 3) gives 18 and is a click, while (3, 4) gives 25 and
          // is a drag.
          if (d.x * d.x + d.y * d.y < 25) {
            if (clickEdgeToSwitch) {
              if (leftEdgeRectForClickSwitch.contains(tPos_))
                currentValue = std::max(currentValue - 1, 0);
              else if (rightEdgeRectForClickSwitch.contains(tPos_))
                currentValue = std::min(currentValue + 1, maxValue);
            }
          } else {
            release();
          }
          mouseStartArea_ = 0;
        }
        // Comes after release(), which must compare the value with earlier frames only.
        pushHistory();
      }
    }
    for (const eng::Touch& t : in.touches()) {
      // The finger id serves as the index into fingerStartArea_, so other ids are skipped.
      if (t.fingerId < 0 || t.fingerId > 4) continue;
      const size_t f = static_cast<size_t>(t.fingerId);
      tPos_ = convert(t.position);
      if (t.phase == eng::TouchPhase::Began && mouseRect.contains(tPos_)) fingerStartArea_[f] = 1;
      if (fingerStartArea_[f] != 1) continue;
      touched_ = true;
      if (t.phase == eng::TouchPhase::Began) beginDrag();
      drag(tPos_.x);
      const bool ended = t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
      if (ended) {
        release();
        fingerStartArea_[f] = 0;
      }
      pushHistory();
    }
    if (touched_) {
      // Keeps the stamp fresh during a drag, so the first spring step afterwards does not count
      // the time of the whole drag.
      realtimeStamp_ = engine().time().realtimeSinceStartup;
      return;
    }
  }
  const double now = engine().time().realtimeSinceStartup;
  smoothValue = smoothDamp(smoothValue, static_cast<float>(currentValue), xVelocity_, tempSpeed, maxSpeed,
                           static_cast<float>(now - realtimeStamp_));
  realtimeStamp_ = now;
}

void SwipeManager::onEnable() {
  if (SwipeHandler* h = handler.get()) {
    // Setting both values to 0 before Setup() puts smoothValue at 0 too, so the row appears at its
    // start without easing.
    h->startValue = 0;
    h->currentValue = 0;
    h->Setup();
  }
}

void SwipeManager::start() {
  xDist = maxXPos - minXPos;
  SwipeHandler* h = handler.get();
  if (!h) return;
  // Setup() is called directly below, so the handler's delayed one must not run as well.
  h->skipAutoSetup = true;
  h->clickEdgeToSwitch = false;
  h->SetMouseRect(ScaleController::scaledRect(referenceRect));
  NumberOfLevel = static_cast<int>(obj.size());
  h->NumberOfLevel = NumberOfLevel;
  // The manager's maxValue is how many objects fit at once: 10 objects with 4 fitting leave 6
  // steps, a partWidth of 160 and a factor of 1/6.
  h->maxValue = NumberOfLevel - maxValue;
  // With no more objects than fit at once the row has nothing to scroll.
  // NOLINTNEXTLINE(bugprone-integer-division): whole pixels, the remainder dropped
  h->partWidth = h->maxValue > 0 ? static_cast<float>(960 / h->maxValue) : 960.0f;
  h->CalculateEdgeRectsFromMouseRect();
  h->Setup();
  swipeSmoothFactor = h->maxValue > 0 ? 1.0f / static_cast<float>(h->maxValue) : 0.0f;
  // Fewer objects than fit would leave a negative upper limit, and the handler's clamps from 0
  // need one of at least 0.
  if (h->maxValue < 0) h->maxValue = 0;
}

void SwipeManager::update() {
  SwipeHandler* h = handler.get();
  if (!h) return;
  for (size_t i = 0; i < obj.size(); ++i)
    if (eng::GameObject* o = obj[i].get()) {
      eng::Vec3 p = o->transform().localPosition();
      // With minXPos -300, xDist 600 and factor 1/6, object 3 at smoothValue 1 lands at -300 + 100
      // * 2 = -100.
      p.x = minXPos + xDist * swipeSmoothFactor * (static_cast<float>(i) - h->smoothValue);
      o->transform().setLocalPosition(p);
      // Hiding applies only when the range has a width; the small margin keeps an object on the
      // very edge visible despite rounding.
      if (hideOutside.x < hideOutside.y)
        for (auto* img : {o->getComponent<eng::ui::ScreenElement>()})
          if (img) img->setEnabled(p.x >= hideOutside.x - 1e-4f && p.x <= hideOutside.y + 1e-4f);
    }
}
