// One entry of the respawn queue: which object was hit, its kind, and where it first appeared.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "world/eOBJECT_TYPE.h"

struct ObjectRecreationClass {
  eng::ObjectRef mg_RefObject;  ///< the hit object's parent; gone once it is destroyed
  eOBJECT_TYPE mObjectType = eOBJECT_TYPE::NONE;
  eng::Vec3 mv_ObjectPos{0};       ///< recorded placement, not where the debris lies
  eng::Vec3 mv_ObjectRotation{0};  ///< world Euler degrees
};
