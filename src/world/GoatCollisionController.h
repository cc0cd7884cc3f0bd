// On the player's goat (the object with its rigid body): turns contacts into gameplay. Smashable
// objects break, fly and score their first hit; sheep and rival goats collapse; pedestrians are
// knocked down; water and fail zones end the session while on foot; loose bodies start a head-butt.
// The village and the city are handled differently; cases are chosen by the touched object's tag.
#pragma once

#include "world/PlayerCollisionHandler.h"

class GoatCollisionController : public PlayerCollisionHandler {
 public:
  void CityThemeCollisionHandler(const eng::Collision& collision);

  void onCollisionEnter(const eng::Collision& collision) override;
  void onTriggerEnter(const eng::Collision& other) override;
};
