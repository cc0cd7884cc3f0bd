/*
 * Moves the camera after its target once a frame in lateUpdate(), easing x and y while z keeps a
 * fixed offset. posCamera carries the eased place from frame to frame. ActiveShake() raises the
 * shake flag, which holds back the normal follow while the ShakeCamera() routine places the camera
 * itself. The routine then writes its end place into posCamera and drops the flag, so the follow
 * resumes without a jump.
 */
#include "camera_input/CameraFollow.h"

#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"

namespace {
eng::InstanceSlot<CameraFollow> gFollow;
}  // namespace

CameraFollow* CameraFollow::instance() { return gFollow.get(); }

void CameraFollow::start() { gFollow.set(this); }
// Clears the slot only if it still holds this object, so a newer instance that has registered
// stays.
void CameraFollow::onDestroy() { gFollow.clearIf(this); }

void CameraFollow::lateUpdate() {
  eng::GameObject* t = target.get();
  if (!t) return;
  const float dt = engine().time().deltaTime;
  eng::Transform& cam = transform();
  const eng::Vec3 tp = t->transform().position();
  const eng::Vec3 current = cam.eulerAngles();
  // Before z = 0 the camera ignores the target's place and settles at x 0 and the set height, with
  // z fixed at distance.
  if (tp.z < 0) {
    posCamera.x = eng::lerpClamped(posCamera.x, 0.0f, 5 * dt);
    posCamera.y = eng::lerpClamped(posCamera.y, height, 5 * dt);
    posCamera.z = distance;
    cam.setPosition(posCamera);
    cam.setEulerAngles({angle, current.y, current.z});
    return;
  }
  if (shake) return;
  posCamera.x = eng::lerpClamped(posCamera.x, tp.x, 5 * dt);
  posCamera.y = eng::lerpClamped(posCamera.y, tp.y + height, 5 * dt);
  posCamera.z = tp.z + distance;
  cam.setPosition(posCamera);
  // The yaw is eased twice: angleCam.y creeps towards 0, and the camera creeps towards angleCam.
  angleCam = {angle, eng::lerpClamped(angleCam.y, 0.0f, dt), current.z};
  // Each angle on its own, straight across (not the shorter way round).
  cam.setEulerAngles(eng::lerpClamped(current, angleCam, dt));
}

void CameraFollow::ActiveShake() {
  shake = true;
  startRoutine(ShakeCamera());
}

eng::Routine CameraFollow::ShakeCamera() {
  float elapsed = 0;
  while (elapsed <= 0.2f) {
    elapsed += engine().time().smoothDeltaTime;
    eng::GameObject* t = target.get();
    if (!t) break;
    const eng::Vec3 tp = t->transform().position();
    // The jolt is added to the camera's present x, so the offsets add up from frame to frame,
    // while y and z stay locked to the target.
    const float x = transform().position().x + engine().random().range(-0.05f, 0.05f);
    transform().setPosition({x, tp.y + height, tp.z + distance});
    co_await eng::nextFrame();
  }
  if (eng::GameObject* t = target.get()) {
    const eng::Vec3 tp = t->transform().position();
    posCamera = {transform().position().x, tp.y + height, tp.z + distance};
    transform().setPosition(posCamera);
  }
  // Runs after a lost target too, so the pitch is restored and the flag is dropped either way.
  const eng::Vec3 e = transform().eulerAngles();
  transform().setEulerAngles({angle, e.y, e.z});
  shake = false;
}

void CameraFollow::Reset() {
  shake = false;
  posCamera = {0, height, distance};
  transform().setPosition(posCamera);
  const eng::Vec3 e = transform().eulerAngles();
  transform().setEulerAngles({angle, e.y, e.z});
}
