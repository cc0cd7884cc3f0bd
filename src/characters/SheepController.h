// A sheep of the village: walks its route with a walk clip; a hit by the player releases its ragdoll,
// plays its death clip and removes it 10 s later. Never scores.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

namespace eng {
class Animation;
class Collider;
}  // namespace eng

class SheepController : public eng::Component {
 public:
  std::string _walk = "Walk", _death = "Death", _idle = "Idle";  ///< clip names
  eng::Ref<eng::Animation> Sheep_Animation;
  eng::Ref<eng::Collider> _boxCollider;
  bool mb_IsCollided = false;

  void OnCollidedWithPlayer(eng::Vec3 force);
  void enableRagDoll(eng::Vec3 force);
  void disableRagDoll();

  void start() override;
  void inspect(eng::DumpWriter& out) const override;

  static constexpr std::tuple inspected{eng::field("_walk", &SheepController::_walk),
                                        eng::field("_death", &SheepController::_death),
                                        eng::field("_idle", &SheepController::_idle),
                                        eng::field("Sheep_Animtion", &SheepController::Sheep_Animation),
                                        eng::field("_boxCollider", &SheepController::_boxCollider),
                                        eng::field("mb_IsCollided", &SheepController::mb_IsCollided)};

 private:
  bool removalScheduled_ = false;
};
