#include "characters/AnimalBackAndForthMovement.h"

#include "platform/core/Engine.h"

void AnimalBackAndForthMovement::start() { _myTransform = &transform(); }

void AnimalBackAndForthMovement::fixedUpdate() { AutoWaypoint(); }

void AnimalBackAndForthMovement::AutoWaypoint() {
  if (!_myTransform) _myTransform = &transform();
  if (currentWaypoint >= static_cast<int>(waypoint.size())) {
    if (loop) currentWaypoint = 0;
    return;
  }
  eng::GameObject* point = waypoint[currentWaypoint].get();
  if (!point) return;  // a destroyed point: skip the step
  eng::Transform& self = *_myTransform;
  const eng::Vec3 at = self.position();
  eng::Vec3 target = point->transform().position();
  target.y = at.y;  // stays on its own level
  if (glm::distance(at, target) < 1) {
    self.setPosition(target);
    ++currentWaypoint;
    return;
  }
  // Faces the point, then steps along its new forward axis: one change of the transform, not two.
  // The smoothed frame time, not the physics step: the walk keeps the pace of the frame rate.
  const eng::Vec3 to = target - at;
  const eng::Quat facing = glm::dot(to, to) < 1e-12f ? self.rotation() : eng::lookRotation(to);
  self.setPositionAndRotation(at + facing * eng::Vec3(0, 0, speed * engine().time().smoothDeltaTime), facing);
}
