/*
 * Works out where a trailing camera should stand and how far scenery lets it stand from its
 * look-at point. Both trailPlace() forms end in placeBehind(), one directly and one through a memo
 * that reuses the last answer for equal inputs. Clearance::apply() then takes such a wanted place,
 * sweeps a sphere towards it and lets step() turn the free distance into the one to use. Clearance
 * keeps state between frames, so each camera needs its own.
 */
#include "camera_input/FollowRig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "session/eGAME_STATE.h"
#include "world/ObjectID.h"

namespace followrig {

namespace {

// Works from plain values alone, so its result can be remembered by its inputs. The pivot sets the
// place on the ground plane, while the height comes from targetAt.
eng::Vec3 placeBehind(eng::Vec3 from, float cameraYaw, float targetYaw, eng::Vec3 targetAt, eng::Vec3 pivot,
                      const Trail& rig, float dt) {
  float yaw = cameraYaw;
  yaw +=
      eng::deltaAngle(yaw, targetYaw + rig.yawOffset) * eng::clamp01(rig.rotationDamping * dt);  // the short way round
  const float wantedHeight = targetAt.y + rig.height;
  float height = eng::lerpClamped(from.y, wantedHeight, rig.heightDamping * dt);
  // The easing comes ever closer without arriving: within a tenth of a millimetre it arrives, and
  // a camera at rest stays the same from frame to frame.
  if (std::abs(wantedHeight - height) < kSettled) height = wantedHeight;
  // quatFromEuler({0, yaw, 0}) without its two turns by nothing.
  const eng::Quat heading = glm::normalize(glm::angleAxis(glm::radians(yaw), eng::kUp));
  eng::Vec3 p = pivot - heading * eng::kForward * rig.distance;
  p.y = height;
  return p;
}

}  // namespace

eng::Vec3 trailPlace(const eng::Transform& cam, const eng::Transform& target, eng::Vec3 pivot, const Trail& rig,
                     float dt) {
  const eng::Vec3 t = target.position();
  const float cameraYaw = eng::yawFromQuat(cam.rotation());
  return placeBehind(cam.position(), cameraYaw, eng::yawFromQuat(target.rotation()), t, pivot, rig, dt);
}

eng::Vec3 trailPlace(eng::Vec3 from, eng::Quat rotation, const eng::Transform& target, eng::Vec3 pivot,
                     const Trail& rig, float dt, TrailMemo& memo) {
  const eng::Vec3 t = target.position();
  const float cameraYaw = memo.cameraYaw.get(rotation, eng::yawFromQuat);
  // The placement is worked out from these inputs alone. Anything more that placeBehind() comes to
  // read must be added to TrailInputs, or a stale place would be returned.
  const TrailInputs in{from, cameraYaw, memo.targetYaw.get(target.rotation(), eng::yawFromQuat), t, pivot, rig, dt};
  return memo.place.get(in, [](const TrailInputs& i) {
    return placeBehind(i.from, i.cameraYaw, i.targetYaw, i.targetAt, i.pivot, i.rig, i.dt);
  });
}

void trail(eng::Transform& cam, const eng::Transform& target, eng::Vec3 pivot, const Trail& rig, float dt) {
  // Moved first, because the turn depends on where the camera stands.
  cam.setPosition(trailPlace(cam, target, pivot, rig, dt));
  cam.lookAt(target.position());
}

void resolve(eng::ObjectRef& ref, const char* name) {
  if (!ref) ref = eng::engine().find(name);
}

eng::Vec3 pos(const eng::ObjectRef& r) { return r->transform().position(); }

// Every controller value other than Character counts as a vehicle.
bool vehicleControlled() { return currentGameController() != eGAME_CONTROLLER::Character; }

bool isSolidScenery(const eng::GameObject& o) { return o.compareTag("Static") || o.compareTag("ground"); }

bool isStandingScenery(const eng::GameObject& o) {
  if (isSolidScenery(o)) return true;
  const eng::GameObject* parent = o.parent();
  // The broken state is read from the parent's ObjectID, so an object without such a parent is not
  // standing scenery unless its own tag makes it solid.
  const ObjectID* id = parent ? parent->getComponent<ObjectID>() : nullptr;
  return id && !id->mb_ISCollided;
}

// For example, wanted 10 and free 2 give 2 at once. When the way clears, a frame of 0.02 s takes
// 0.05 of the remaining 8, giving 2.4.
float Clearance::step(float free, float wanted, float dt) {
  const float limit = free < 0 ? wanted : std::max(kMinDistance, std::min(free, wanted));
  // In at once; out eased only after a pull (a rig that simply swings wider is not held back).
  if (current_ < 0 || limit <= current_ || !pulled_) {
    current_ = limit;
  } else {
    current_ += (limit - current_) * eng::clamp01(kEaseOut * dt);
    // Easing alone would never quite arrive, so the last centimetre is taken in one go.
    if (limit - current_ < 0.01f) current_ = limit;
  }
  // Stays true while easing out, which keeps the next step eased until the wanted distance is
  // reached.
  pulled_ = current_ < wanted - 1e-3f;
  return current_;
}

eng::Vec3 Clearance::apply(eng::Engine& engine, eng::Vec3 lookAt, eng::Vec3 wanted, float dt, bool standing) {
  const eng::Vec3 line = wanted - lookAt;
  const float length = glm::length(line);
  // Too short to give a direction, and dividing by the length below would fail. The clearance
  // state is left as it was.
  if (length < 1e-4f) return wanted;
  // Stays negative, meaning nothing in the way, when there is no physics world or no hit.
  float free = -1;
  if (eng::PhysicsWorld* world = engine.system<eng::PhysicsWorld>()) {
    eng::RaycastHit hit;
    if (world->sphereCast(lookAt, kRadius, line, length, &hit,
                          {.accept = standing ? isStandingScenery : isSolidScenery, .asOfLastStep = true}, cast_))
      free = hit.distance;
  }
  return lookAt + line / length * step(free, length, dt);
}

}  // namespace followrig
