// On the player's drivable vehicle (the object with its rigid body): what the goat's handler does
// for the goat, with the vehicle's own pushes. In the city it also knocks traffic cars off their
// paths. While the car keeps pressing against scored debris, the debris stops being solid after
// 4 s; driving into "Water" ends the session and switches the vehicle's driving off.
#pragma once

#include "world/PlayerCollisionHandler.h"

class CarCollisionHandler : public PlayerCollisionHandler {
 public:
  void CityThemeCollisionHandler(const eng::Collision& collision);

  void onCollisionEnter(const eng::Collision& collision) override;
  void onCollisionStay(const eng::Collision& collision) override;
  void onTriggerEnter(const eng::Collision& other) override;

  /// The mass a rammed traffic car gets with its free body.
  static constexpr float kWreckMass = 600;

 private:
  void ramTrafficCar(eng::GameObject& piece, eng::Vec3 at);
};
