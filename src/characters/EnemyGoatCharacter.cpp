/*
 * Runs an endless chain of random clips on a goat until a hit breaks it for good. Starting holds
 * the ragdoll bodies kinematic and makes the first pick; each pick starts a routine that waits out
 * the clip and then picks again. The animation reference is shared by both halves, and its being
 * null is what ends the chain. A hit stops the waiting routine before it removes the animation
 * player and frees the bodies.
 */
#include "characters/EnemyGoatCharacter.h"

#include <algorithm>
#include <vector>

#include "characters/Ragdoll.h"
#include "platform/anim/Animation.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

void EnemyGoatCharacter::start() {
  if (!m_Animation) m_Animation = getComponent<eng::Animation>();
  disableRagDoll();
  changeAnimation();
}

void EnemyGoatCharacter::disableRagDoll() { ragdoll::setHeld(gameObject(), true); }

void EnemyGoatCharacter::enableRagDoll(eng::Vec3 force) {
  if (eng::Collider* c = _boxCollider.get()) c->setEnabled(false);
  ragdoll::release(gameObject(), force * 10.0f);
}

void EnemyGoatCharacter::changeAnimation() {
  eng::Animation* anim = m_Animation.get();
  if (!anim) return;  // removed by a hit: the cycle ends here
  const int r = engine().random().range(0, 7);
  // Seven entries, so r has to stay within 0 to 6; adding a clip means widening the range above as
  // well.
  const std::pair<const std::string*, float> choices[] = {
      {&idleAnimation1, mf_Idle1Speed}, {&idleAnimation2, mf_Idle2Speed}, {&eatAnimation, mf_EatSpeed},
      {&roarAnimation, mf_RoarSpeed},   {&idleAnimation3, mf_Idle3Speed}, {&idleAnimation4, mf_Idle4Speed},
      {&idleAnimation5, mf_Idle5Speed},
  };
  const auto& [clip, speed] = choices[r];
  if (anim->crossFade(*clip, 0.25f)) {
    if (eng::AnimationState* s = anim->state(*clip)) s->speed = speed;
  } else {
    eng::warn("EnemyGoatCharacter on \"" + gameObject().name() + "\": no clip \"" + *clip + "\"");
  }
  // Started even when the clip was missing, so one bad name does not end the cycle.
  idleRoutine_ = startRoutine(animationHandlerCoroutine(*clip));
}

eng::Routine EnemyGoatCharacter::animationHandlerCoroutine(std::string clip) {
  // The clip's own length, whatever its playback speed.
  const eng::Animation* anim = m_Animation.get();
  const eng::AnimationClipPtr c = anim ? anim->clip(clip) : nullptr;
  const float length = c ? c->length() : 0.0f;
  // A missing clip still waits a frame, so the cycle never spins within one frame.
  co_await eng::wait(std::max(0.0f, length - 0.15f));
  changeAnimation();
}

void EnemyGoatCharacter::OnCollidedWithPlayer(eng::Vec3 force) {
  stopRoutine(idleRoutine_);
  idleRoutine_ = 0;
  mb_IsCollided = true;
  if (eng::Animation* anim = m_Animation.get()) engine().destroy(*anim);
  m_Animation.reset();
  enableRagDoll(force);
}

void EnemyGoatCharacter::inspect(eng::DumpWriter& out) const {
  out.fields(*this, inspected);
  const eng::Animation* a = m_Animation.get();
  out.field("clip", a ? std::string(a->currentClip()) : std::string());
}
