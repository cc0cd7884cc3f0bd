/*
 * Turns the free tween functions into calls on an engine's TweenSystem. The functions that start a
 * tween go through add, which finds the system from the object's engine and gives id 0 when there
 * is none. Stops, pauses and queries write no warning: without a system they do nothing or answer
 * false.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace eng::tween {

namespace {

using Kind = TweenSystem::Kind;

// The flag is static, so the warning is written once for the whole process, whichever engine asks
// first.
TweenSystem* systemOf(Engine& e) {
  TweenSystem* s = e.system<TweenSystem>();
  if (!s) {
    static bool warned = false;
    if (!warned) e.log().write("tween: no tween service installed (installTweens); tweens are ignored");
    warned = true;
  }
  return s;
}

// An id names no object, so the engine has to come from Engine::current(); without a current
// engine, calls by id have no effect.
TweenSystem* currentSystem() {
  Engine* e = Engine::current();
  return e ? e->system<TweenSystem>() : nullptr;
}

TweenId add(GameObject& o, Kind kind, Vec3 value, Options&& options, std::string_view path = {},
            PathOptions pathOptions = {}) {
  TweenSystem* s = systemOf(o.engine());
  return s ? s->add(o, kind, value, std::move(options), path, pathOptions) : 0;
}

}  // namespace

TweenId moveTo(GameObject& object, Vec3 point, Options options) {
  return add(object, Kind::MoveTo, point, std::move(options));
}
TweenId moveBy(GameObject& object, Vec3 offset, Options options) {
  return add(object, Kind::MoveBy, offset, std::move(options));
}
TweenId moveAlongPath(GameObject& object, std::string_view pathName, PathOptions path, Options options) {
  // Path does not use the value; its target comes from the named points when the tween begins.
  return add(object, Kind::Path, Vec3(0), std::move(options), pathName, path);
}
TweenId scaleTo(GameObject& object, Vec3 scale, Options options) {
  return add(object, Kind::ScaleTo, scale, std::move(options));
}
TweenId rotateBy(GameObject& object, Vec3 turns, Options options) {
  return add(object, Kind::RotateBy, turns, std::move(options));
}
TweenId shakeRotation(GameObject& object, Vec3 degrees, Options options) {
  return add(object, Kind::Shake, degrees, std::move(options));
}
TweenId fadeTo(GameObject& object, float alpha, Options options) {
  return add(object, Kind::Fade, Vec3(alpha, 0, 0), std::move(options));
}

void stop(GameObject& object) {
  if (TweenSystem* s = object.engine().system<TweenSystem>()) s->stop(object);
}
void stop(TweenId id) {
  if (TweenSystem* s = currentSystem()) s->stop(id);
}
void setPaused(GameObject& object, bool paused) {
  if (TweenSystem* s = object.engine().system<TweenSystem>()) s->setPaused(object, paused);
}
bool isTweening(const GameObject& object) {
  TweenSystem* s = object.engine().system<TweenSystem>();
  return s && s->isTweening(object);
}
bool isRunning(TweenId id) {
  TweenSystem* s = currentSystem();
  return s && s->isRunning(id);
}

}  // namespace eng::tween
