#include "camera_input/SmoothFollowCamera.h"

#include <algorithm>

#include "camera_input/FollowRig.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "session/GameOptions.h"
#include "session/GlobalVariables.h"
#include "session/eGAME_STATE.h"

void SmoothFollowCamera::lateUpdate() {
  if (currentGameState() == eGAME_STATE::CameraChangeState) return;
  eng::GameObject* t = target.get();
  if (!t) t = (target = engine().find("CamLookAt")).get();
  eng::GameObject* back = MoveBackPos.get();
  if (!back) back = (MoveBackPos = engine().find("MoveBackPos")).get();
  if (!t) return;
  eng::Transform& cam = transform();
  const float dt = engine().time().deltaTime;
  const eng::Vec3 targetPos = t->transform().position();

  // The rig works from where the camera stands. At the root (the game's camera) a position set is
  // the position read back, so the steps below are worked out without placing the camera, which is
  // then moved and turned once; under a parent each step is placed and read back.
  const bool root = cam.parent() == nullptr;
  auto place = [&](eng::Vec3 p) {
    if (root) return p;
    cam.setPosition(p);
    return cam.position();
  };
  eng::Vec3 from = cam.position();
  if (placedOnce_ && glm::length(from - placed_) < 1e-4f) from = place(rigPosition_);

  const bool onFoot = currentGameController() == eGAME_CONTROLLER::Character;
  eng::Vec3 rig = from;
  if (!GlobalVariables::g_bIsMoveBack && onFoot) {
    if (back) rig = place(eng::lerpClamped(from, back->transform().position(), 5 * dt));
  } else {
    // The right stick or a right-button mouse drag swings the camera round the goat; let go and it
    // settles back behind.
    const float orbit =
        engine().input().axis(eng::StandardAxis::CameraOrbit) * (GameOptions::invertCamera() ? -1.0f : 1.0f);
    if (orbit != 0)
      orbitYaw_ = std::clamp(orbitYaw_ + orbit * kOrbitSpeed * dt, -kOrbitLimit, kOrbitLimit);
    else
      orbitYaw_ -= orbitYaw_ * eng::clamp01(kOrbitReturn * dt);
    // Placed only: the camera is turned once, below, towards the same point.
    rig = place(followrig::trailPlace(from, cam.rotation(), t->transform(), targetPos,
                                      {distance, height, heightDamping, rotationDamping, orbitYaw_}, dt, trailMemo_));
  }

  rigPosition_ = rig;
  // Under an end page the camera stands still for as long as the player looks: it keeps clear of
  // the props standing round it too.
  const eGAME_STATE state = currentGameState();
  const bool ended = state == eGAME_STATE::GameOverState || state == eGAME_STATE::GameWinState;
  placed_ = clearance_.apply(engine(), targetPos, rigPosition_, dt, ended);
  placedOnce_ = true;
  if (root) {
    // Transform::lookAt from the placed position, in the same change as the move.
    const eng::Vec3 d = targetPos - placed_;
    if (glm::dot(d, d) < 1e-12f)
      cam.setPosition(placed_);
    else
      cam.setPositionAndRotation(placed_, look_.get(d, [](eng::Vec3 v) { return eng::lookRotation(v); }));
  } else {
    cam.setPosition(placed_);
    cam.lookAt(targetPos);
  }
  if (shakeLeft_ > 0) {
    // The view jolts about its place without turning: the look-at point shakes with it.
    const float fade = shakeLeft_ / kShakeTime;
    eng::Random& r = engine().random();
    const eng::Vec3 offset = eng::Vec3(r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f)) *
                             (kShakeAmplitude * shakeStrength_ * fade);
    placed_ += offset;
    cam.setPosition(placed_);
    shakeLeft_ -= dt;
  }
}

void SmoothFollowCamera::Shake(float strength) {
  strength = eng::clamp01(strength);
  const float now = shakeLeft_ > 0 ? shakeStrength_ * shakeLeft_ / kShakeTime : 0;
  if (strength < now) return;
  shakeStrength_ = strength;
  shakeLeft_ = kShakeTime;
}
