// On the player's drivable vehicle (the object with its rigid body): what the goat's handler does
// for the goat, with the vehicle's own pushes. In the city it also knocks traffic cars off their
// paths. While the car keeps pressing against scored debris, the debris stops being solid after
// 4 s; driving into "Water" ends the session and switches the vehicle's driving off.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/RigidBody.h"

class CarCollisionHandler : public eng::Component {
 public:
  float mf_Force = 1000;                                 ///< push strength for "FruitBox"
  eng::ForceMode _forceMode = eng::ForceMode::Impulse;   ///< not read: every push is an impulse

  void ApplyForceForColliderObj(float forceSpeed, eng::GameObject& colObj);
  void setMassAndAddColliderForObject(eng::GameObject& obj, float mass);
  void CityThemeCollisionHandler(const eng::Collision& collision);

  void onCollisionEnter(const eng::Collision& collision) override;
  void onCollisionStay(const eng::Collision& collision) override;
  void onTriggerEnter(const eng::Collision& other) override;
  void inspect(eng::Inspector& out) const override;

 private:
  void villageCollision(eng::GameObject& piece);
  eng::Vec3 velocity() const;
};
