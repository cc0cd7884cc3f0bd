// What the goat's and the vehicle's collision handlers share: the push strength and the two
// operations every break uses, on the handler's own rigid body.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/RigidBody.h"

class PlayerCollisionHandler : public eng::Component {
 public:
  float mf_Force = 1000;                                 ///< push strength for "FruitBox"
  eng::ForceMode _forceMode = eng::ForceMode::Impulse;   ///< not read: every push is an impulse

  /// The reverse push: a body if missing, drag 0.2, impulse −normalise(v) × forceSpeed.
  void ApplyForceForColliderObj(float forceSpeed, eng::GameObject& colObj);
  void setMassAndAddColliderForObject(eng::GameObject& obj, float mass);

 protected:
  /// The handler's own body velocity now (zero without a body).
  eng::Vec3 velocity() const;
};
