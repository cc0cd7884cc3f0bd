// What a contact callback is told about the other side of a touch. Filled by the physics system.
#pragma once

#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace eng {

struct Collision {
  ObjectRef other;           ///< the object of the other collider
  HandleId otherCollider;    ///< the other collider component
  HandleId thisCollider;     ///< this side's collider component
  Vec3 point{0};             ///< a world contact point (the trigger's centre for triggers)
  Vec3 normal{0};            ///< from the other body towards this one
  Vec3 relativeVelocity{0};  ///< velocity of the other body relative to this one
  GameObject* otherObject() const { return other.get(); }
};

}  // namespace eng
