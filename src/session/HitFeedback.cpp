/*
 * Turns a hit into camera shake, sound and a burst. Smashing and ramming both shake first, then
 * place a copy of a template where the hit landed. A missing camera, sound handler or template
 * drops only its own effect, so the rest of the feedback still plays.
 */
#include "session/HitFeedback.h"

#include <algorithm>

#include "camera_input/SmoothFollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "session/GameOptions.h"
#include "ui/SoundHandler.h"

namespace HitFeedback {

void shake(eng::Engine&, float strength) {
  if (!GameOptions::cameraShake()) return;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  if (auto* follow = cam->getComponent<SmoothFollowCamera>()) follow->Shake(strength);
}

void smash(eng::Engine& engine, eng::Vec3 at, float strength) {
  shake(engine, strength);
  if (const eng::Template* burst = engine.findTemplate(kBurstTemplate))
    engine.instantiate(*burst, at, eng::Quat(1, 0, 0, 0));
}

void ram(eng::Engine& engine, eng::Vec3 at) {
  shake(engine, 1);
  if (SoundHandler* s = SoundHandler::Instance()) {
    s->PlayOnHitObjects();  // the thump
    s->PlayHitSteel();      // and the bent metal
  }
  const eng::Template* burst = engine.findTemplate(kRamBurstTemplate);
  // A scene without the ram burst falls back to the one smashed objects use.
  if (!burst) burst = engine.findTemplate(kBurstTemplate);
  // From over the bonnets, where the player sees it past the vehicle.
  if (burst) engine.instantiate(*burst, at + eng::Vec3(0, 0.8f, 0), eng::Quat(1, 0, 0, 0));
}

// 5 points (0.125) are raised to 0.35, 20 give 0.5, and 40 or more stay at 1.
float strengthOfPoints(int points) { return std::clamp(static_cast<float>(points) / 40.0f, 0.35f, 1.0f); }

}  // namespace HitFeedback
