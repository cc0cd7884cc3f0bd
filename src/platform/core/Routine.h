// Step-wise routines as C++20 coroutines:
//   Routine blink() { for (;;) { show(); co_await wait(0.5f); hide(); co_await nextFrame(); } }
//   startRoutine(blink());
// A routine belongs to the component that started it and is destroyed with it.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Compat.h"

namespace eng {

using RoutineId = uint64_t;

class Routine {
 public:
  enum class Wait { None, ScaledSeconds, RealSeconds, NextFrame };

  struct promise_type {
    Wait wait = Wait::None;
    double wakeAt = 0;       // scaled or real time, by `wait`
    int64_t sinceFrame = 0;  // a wait always lasts into a later frame

    Routine get_return_object() { return Routine(compat::coroutine_handle<promise_type>::from_promise(*this)); }
    compat::suspend_always initial_suspend() noexcept { return {}; }
    compat::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = compat::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
double scaledNow();
double realNow();
int64_t frameNow();
}  // namespace detail

struct WaitAwaiter {
  Routine::Wait kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.sinceFrame = detail::frameNow();
    p.wakeAt = (kind == Routine::Wait::RealSeconds ? detail::realNow() : detail::scaledNow()) + seconds;
  }
  void await_resume() const noexcept {}
};

/// Resume after `seconds` of scaled time (and never in the same frame, so wait(0) is the next frame).
inline WaitAwaiter wait(float seconds) { return {Routine::Wait::ScaledSeconds, seconds}; }
/// Resume after `seconds` of real time.
inline WaitAwaiter waitRealtime(float seconds) { return {Routine::Wait::RealSeconds, seconds}; }
/// Resume in the next frame.
inline WaitAwaiter nextFrame() { return {Routine::Wait::NextFrame, 0}; }

}  // namespace eng
