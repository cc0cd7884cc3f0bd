// A rival goat of the village: stands in place cycling idle, eating and roaring clips; a hit by the
// player removes its animation player and releases its ragdoll for good. Never scores.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class Animation;
class Collider;
}  // namespace eng

class EnemyGoatCharacter : public eng::Component {
 public:
  std::string idleAnimation1 = "Idle1", idleAnimation2 = "Idle2", idleAnimation3 = "Idle3",
              idleAnimation4 = "Idle4", idleAnimation5 = "Idle5", eatAnimtion = "Eat", roarAniamtion = "Roar",
              deathAniamtion = "Death";
  float mf_Idle1Speed = 1, mf_Idle2Speed = 1, mf_Idle3Speed = 1, mf_Idle4Speed = 1, mf_Idle5Speed = 1,
        mf_EatSpeed = 1, mf_RoarSpeed = 1, mg_DeathSpeed = 1;
  eng::Ref<eng::Animation> m_Animtion;
  int mi_GoatID = 1;
  eng::Ref<eng::Collider> _boxCollider;
  bool mb_IsCollided = false;

  void OnCollidedWithPlayer(eng::Vec3 force);
  void enableRagDoll(eng::Vec3 force);
  void disableRagDoll();
  void changeAnimation();
  eng::Routine animationHandlerCoroutiune(std::string clip);

  void start() override;
  void inspect(eng::Inspector& out) const override;

 private:
  eng::RoutineId idleRoutine_ = 0;
};
