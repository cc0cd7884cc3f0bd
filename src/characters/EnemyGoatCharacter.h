// A rival goat of the village: stands in place cycling idle, eating and roaring clips; a hit by the
// player removes its animation player and releases its ragdoll for good. Never scores.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"

namespace eng {
// Forward declarations are enough here, because the class holds these two only through references;
// the source file includes the full types.
class Animation;
class Collider;
}  // namespace eng

// Moves one way, from cycling clips to lying as a ragdoll: nothing in the class restarts the cycle
// or restores the animation player after a hit.
class EnemyGoatCharacter : public eng::Component {
 public:
  std::string idleAnimation1 = "Idle1", idleAnimation2 = "Idle2", idleAnimation3 = "Idle3", idleAnimation4 = "Idle4",
              idleAnimation5 = "Idle5", eatAnimation = "Eat", roarAnimation = "Roar", deathAnimation = "Death";
  // Applied to the clip's state after its fade starts. The wait before the next pick comes from
  // the clip's length alone, so changing a speed does not change how often clips switch.
  float mf_Idle1Speed = 1, mf_Idle2Speed = 1, mf_Idle3Speed = 1, mf_Idle4Speed = 1, mf_Idle5Speed = 1, mf_EatSpeed = 1,
        mf_RoarSpeed = 1, mg_DeathSpeed = 1;
  // Looked up at start if left empty, and emptied by a hit.
  eng::Ref<eng::Animation> m_Animation;
  int mi_GoatID = 1;
  // Not looked up at start, so it must be set from elsewhere for a hit to switch it off; empty is
  // allowed.
  eng::Ref<eng::Collider> _boxCollider;
  bool mb_IsCollided = false;

  // A further hit finds no animation player and just pushes the bodies again.
  void OnCollidedWithPlayer(eng::Vec3 force);
  void enableRagDoll(eng::Vec3 force);
  void disableRagDoll();
  // Each call starts another waiting routine, so calling it while one is pending would leave two
  // cycles running, with only the newer one stoppable through idleRoutine_.
  void changeAnimation();
  // Takes the name by value so that the coroutine owns its copy.
  eng::Routine animationHandlerCoroutine(std::string clip);

  void start() override;
  void inspect(eng::DumpWriter& out) const override;

  // The quoted labels are separate from the member names, so renaming a member leaves its label as
  // it was: eatAnimation is listed as "eatAnimtion".
  static constexpr std::tuple inspected{eng::field("idleAnimation1", &EnemyGoatCharacter::idleAnimation1),
                                        eng::field("idleAnimation2", &EnemyGoatCharacter::idleAnimation2),
                                        eng::field("idleAnimation3", &EnemyGoatCharacter::idleAnimation3),
                                        eng::field("idleAnimation4", &EnemyGoatCharacter::idleAnimation4),
                                        eng::field("idleAnimation5", &EnemyGoatCharacter::idleAnimation5),
                                        eng::field("eatAnimtion", &EnemyGoatCharacter::eatAnimation),
                                        eng::field("roarAniamtion", &EnemyGoatCharacter::roarAnimation),
                                        eng::field("deathAniamtion", &EnemyGoatCharacter::deathAnimation),
                                        eng::field("mg_DeathSpeed", &EnemyGoatCharacter::mg_DeathSpeed),
                                        eng::field("mf_Idle1Speed", &EnemyGoatCharacter::mf_Idle1Speed),
                                        eng::field("mf_Idle2Speed", &EnemyGoatCharacter::mf_Idle2Speed),
                                        eng::field("mf_Idle3Speed", &EnemyGoatCharacter::mf_Idle3Speed),
                                        eng::field("mf_Idle4Speed", &EnemyGoatCharacter::mf_Idle4Speed),
                                        eng::field("mf_Idle5Speed", &EnemyGoatCharacter::mf_Idle5Speed),
                                        eng::field("mf_EatSpeed", &EnemyGoatCharacter::mf_EatSpeed),
                                        eng::field("mf_RoarSpeed", &EnemyGoatCharacter::mf_RoarSpeed),
                                        eng::field("m_Animtion", &EnemyGoatCharacter::m_Animation),
                                        eng::field("mi_GoatID", &EnemyGoatCharacter::mi_GoatID),
                                        eng::field("_boxCollider", &EnemyGoatCharacter::_boxCollider),
                                        eng::field("mb_IsCollided", &EnemyGoatCharacter::mb_IsCollided)};

 private:
  // The pending wait, replaced at each pick and 0 once hit.
  eng::RoutineId idleRoutine_ = 0;
};
