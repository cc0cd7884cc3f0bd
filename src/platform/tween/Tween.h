// The tween service: animate an object's position, scale, rotation, a rotation shake or the alpha of
// what it shows, over scaled time (or real time, for pages over a paused world), with a delay, an
// ease curve, a loop type and a completion call.
//
//   tween::scaleTo(button, rest + Vec3(0.01f, 0.01f, 0), {.time = 0.1f, .ease = Ease::easeOutBack});
//   tween::fadeTo(text, 0, {.time = 2, .ease = Ease::linear, .onComplete = [=] { ... }});
//
// Rules:
//  - A tween begins after its delay and starts from the value the object has at that moment.
//  - A tween that begins takes over its property (position, scale, rotation, shake or alpha) on its
//    object: any other running tween of that property there is dropped, without its completion.
//  - The completion is called exactly once, at the end (never for looping tweens), and is skipped when
//    `completeOwner` is set and no longer resolves.
//  - A tween whose object is destroyed ends without its completion. Tweens of an inactive object wait.
//  - Bad data (a missing path, nothing to fade) is logged; the tween still runs its time and completes.
// Needs installTweens(engine) (Install.h); without it every call logs once and returns 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace eng {
class GameObject;
}

namespace eng::tween {

using TweenId = uint64_t;  ///< 0: no tween

enum class Loop {
  None,      ///< once, then the completion
  Loop,      ///< restart from the begin value, for ever
  PingPong,  ///< there and back, for ever
};

// Fields in this order for designated initializers: {.time, .delay, .ease, .loop, .onComplete, ...}.
struct Options {
  float time = 1;   ///< seconds of scaled time
  float delay = 0;  ///< seconds before it begins
  Ease ease = Ease::easeOutExpo;
  Loop loop = Loop::None;
  std::function<void()> onComplete = {};  ///< called once at the end
  ObjectRef completeOwner = {};           ///< when set, the completion is skipped once this is gone
  bool local = false;                     ///< moveTo: the point is in the parent's space
  bool unscaled = false;                  ///< time and delay in real seconds: runs on while the time scale is 0
};

struct PathOptions {
  bool reversed = false;   ///< run the points from last to first
  bool faceAlong = false;  ///< turn the object's forward axis along the path
};

/// Position to a world point (a local one with `local`). Screen elements move in screen fractions.
TweenId moveTo(GameObject& object, Vec3 point, Options options = {});
/// Position by an offset in the object's own axes, taken when the tween begins.
TweenId moveBy(GameObject& object, Vec3 offset, Options options = {});
/// Position along a curve through the points of the named WaypointPath, from where the object is.
TweenId moveAlongPath(GameObject& object, std::string_view pathName, PathOptions path = {}, Options options = {});
/// Local scale to a value.
TweenId scaleTo(GameObject& object, Vec3 scale, Options options = {});
/// Rotation by full turns per axis, about the object's own axes (1 = 360 degrees).
TweenId rotateBy(GameObject& object, Vec3 turns, Options options = {});
/// Random rotation shake of this amplitude in degrees per axis, decaying linearly to rest.
/// The ease is not used; the rotation is back where it was at the end.
TweenId shakeRotation(GameObject& object, Vec3 degrees, Options options = {});
/// Alpha of every AlphaTarget on the object and its active descendants.
TweenId fadeTo(GameObject& object, float alpha, Options options = {});

/// Removes every tween of the object (no completions).
void stop(GameObject& object);
void stop(TweenId id);
/// Holds or releases every tween the object has now (a paused tween keeps its place).
void setPaused(GameObject& object, bool paused);
/// A tween waits, runs or is paused on the object.
bool isTweening(const GameObject& object);
bool isRunning(TweenId id);

}  // namespace eng::tween
