// On the player's goat (the object with its rigid body): turns contacts into gameplay. Smashable
// objects break, fly and score their first hit; sheep and rival goats collapse; pedestrians are
// knocked down; water and fail zones end the session while on foot; loose bodies start a head-butt.
// The village and the city are handled differently; cases are chosen by the touched object's tag.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/RigidBody.h"

class GoatCollisionController : public eng::Component {
 public:
  float mf_Force = 1000;                                 ///< push strength for "FruitBox"
  eng::ForceMode _forceMode = eng::ForceMode::Impulse;   ///< not read: every push is an impulse

  /// The reverse push: a body if missing, drag 0.2, impulse −normalise(v) × forceSpeed.
  void ApplyForceForColliderObj(float forceSpeed, eng::GameObject& colObj);
  void setMassAndAddColliderForObject(eng::GameObject& obj, float mass);
  void CityThemeCollisionHandler(const eng::Collision& collision);

  void onCollisionEnter(const eng::Collision& collision) override;
  void onTriggerEnter(const eng::Collision& other) override;
  void inspect(eng::Inspector& out) const override;

 private:
  void villageCollision(eng::GameObject& piece);
  /// The goat's own body velocity now (zero without a body).
  eng::Vec3 velocity() const;
};
