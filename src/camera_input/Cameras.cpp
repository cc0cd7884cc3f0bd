// The three follow-rig variants beside the gameplay camera.
#include "camera_input/CameraFollow.h"
#include "camera_input/CameraHandler.h"
#include "camera_input/FollowRig.h"
#include "camera_input/SmooothCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Inspector.h"
#include "platform/core/Singleton.h"
#include "session/GlobalVariables.h"
#include "session/eGAME_STATE.h"

namespace {

bool vehicleControlled() {
  return currentGameController() != eGAME_CONTROLLER::Character;
}

// Searches again on each call until the name is found, so marks that appear later are still picked
// up; a reference already set is left alone.
void resolve(eng::ObjectRef& ref, const char* name) {
  if (!ref) ref = eng::engine().find(name);
}

// Dereferences without a check: callers test the reference first.
eng::Vec3 pos(const eng::ObjectRef& r) { return r->transform().position(); }

eng::InstanceSlot<CameraFollow> gFollow;

}  // namespace

// ---- SmooothCamera

void SmooothCamera::lateUpdate() {
  resolve(target, "CamLookAt");
  resolve(target2, "Target2");
  resolve(CarAngle, "carAngle");
  // target2 and CarAngle may stay empty, which leaves the pivot on the target; without the target
  // itself nothing can be placed.
  if (!target) return;
  isSideView = !GlobalVariables::g_bIsMoveBack;
  const float dt = engine().time().deltaTime;
  const eng::Vec3 t = pos(target);
  eng::Vec3 pivot = t;
  if (vehicleControlled()) {
    // Starts from the target every frame, so the lean does not build up: at dt = 0.02 the pivot
    // lies a tenth of the way to the mark.
    if (CarAngle) pivot = eng::lerpClamped(t, pos(CarAngle), 5 * dt);
  } else if (isSideView && target2) {
    pivot = eng::lerpClamped(t, pos(target2), 5 * dt);
  }
  followrig::trail(transform(), target->transform(), pivot, {distance, height, heightDamping, rotationDamping}, dt);
}

void SmooothCamera::inspect(eng::Inspector& out) const {
  out.field("target", target);
  out.field("target2", target2);
  out.field("CarAngle", CarAngle);
  out.field("distance", distance);
  out.field("height", height);
  out.field("isSideView", isSideView);
}

// ---- CameraHandler

void CameraHandler::lateUpdate() {
  resolve(MoveForwardPos, "MoveFrowardPos");
  // If the forward mark is missing in the frame the target is found, the jump is skipped and not
  // tried again while target stays set; the camera then glides from where it stands.
  if (!target) {
    target = engine().find("CamLookAt");
    if (target && MoveForwardPos) transform().setPosition(pos(MoveForwardPos));  // first sight: jump there
  }
  resolve(MoveBackPos, "MoveBackPos");
  resolve(CarAngle, "carAngle");
  if (!target) return;
  isSideView = !GlobalVariables::g_bIsMoveBack;
  const float dt = engine().time().deltaTime;
  eng::Transform& cam = transform();
  if (vehicleControlled()) {
    // Eases at a fifth of the rate used on foot: at dt = 0.02 it covers 2% of the gap in a frame,
    // against 10% below.
    if (CarAngle) cam.setPosition(eng::lerpClamped(cam.position(), pos(CarAngle), dt));
  } else {
    const eng::ObjectRef& to = isSideView ? MoveBackPos : MoveForwardPos;
    if (to) cam.setPosition(eng::lerpClamped(cam.position(), pos(to), 5 * dt));
  }
  // Comes last, because the direction depends on the position just set.
  cam.lookAt(pos(target));
}

void CameraHandler::inspect(eng::Inspector& out) const {
  out.field("target", target);
  out.field("MoveForwardPos", MoveForwardPos);
  out.field("MoveBackPos", MoveBackPos);
  out.field("CarAngle", CarAngle);
  out.field("isSideView", isSideView);
}

// ---- CameraFollow

CameraFollow* CameraFollow::instace() { return gFollow.get(); }

void CameraFollow::start() { gFollow.set(this); }
void CameraFollow::onDestroy() { gFollow.clearIf(this); }

void CameraFollow::lateUpdate() {
  eng::GameObject* t = target.get();
  if (!t) return;
  const float dt = engine().time().deltaTime;
  eng::Transform& cam = transform();
  const eng::Vec3 tp = t->transform().position();
  const eng::Vec3 current = cam.eulerAngles();
  if (tp.z < 0) {
    posCamera.x = eng::lerpClamped(posCamera.x, 0.0f, 5 * dt);
    posCamera.y = eng::lerpClamped(posCamera.y, height, 5 * dt);
    posCamera.z = distance;
    cam.setPosition(posCamera);
    cam.setEulerAngles({angle, current.y, current.z});
    return;
  }
  // Stops the follow from overwriting the position that ShakeCamera() sets; posCamera then stays
  // unchanged until the routine ends.
  if (shake) return;
  posCamera.x = eng::lerpClamped(posCamera.x, tp.x, 5 * dt);
  posCamera.y = eng::lerpClamped(posCamera.y, tp.y + height, 5 * dt);
  posCamera.z = tp.z + distance;
  cam.setPosition(posCamera);
  // Yaw is eased twice, angleCam.y towards 0 and then the camera towards angleCam, so it settles
  // gently; pitch is eased once and roll stays as it is.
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
    // Read again on every pass, as the target may change or go while the routine is suspended.
    eng::GameObject* t = target.get();
    if (!t) break;
    const eng::Vec3 tp = t->transform().position();
    // Each offset is added to the current x, so the shake wanders rather than swinging about a
    // centre.
    const float x = transform().position().x + engine().random().range(-0.05f, 0.05f);
    transform().setPosition({x, tp.y + height, tp.z + distance});
    co_await eng::nextFrame();
  }
  if (eng::GameObject* t = target.get()) {
    const eng::Vec3 tp = t->transform().position();
    posCamera = {transform().position().x, tp.y + height, tp.z + distance};
    transform().setPosition(posCamera);
  }
  const eng::Vec3 e = transform().eulerAngles();
  transform().setEulerAngles({angle, e.y, e.z});
  shake = false;
}

void CameraFollow::Reset() {
  shake = false;
  // posCamera is set along with the transform, or the next lateUpdate() would ease from the old
  // position.
  posCamera = {0, height, distance};
  transform().setPosition(posCamera);
  const eng::Vec3 e = transform().eulerAngles();
  transform().setEulerAngles({angle, e.y, e.z});
}

void CameraFollow::inspect(eng::Inspector& out) const {
  out.field("target", target);
  out.field("angle", angle);
  out.field("distance", distance);
  out.field("height", height);
  out.field("posCamera", posCamera);
  out.field("shake", shake);
}
