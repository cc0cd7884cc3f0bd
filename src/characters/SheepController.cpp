/*
 * Plays a walk clip over held bodies, then on a hit releases them and schedules the object's
 * removal. Unlike the rival goat, the sheep keeps its animation player, because the hit fades to
 * another clip. The route component is switched off in the same call, so it stops steering a
 * fallen sheep.
 */
#include "characters/SheepController.h"

#include <vector>

#include "characters/AnimalBackAndForthMovement.h"
#include "characters/Ragdoll.h"
#include "platform/anim/Animation.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace {
// Does nothing without a player or when the fade is refused, so the speed is set only on a clip
// that was started.
void crossFade(eng::Animation* anim, const std::string& clip, float speed) {
  if (!anim) return;
  if (!anim->crossFade(clip, 0.25f)) return;
  if (eng::AnimationState* s = anim->state(clip)) s->speed = speed;
}
}  // namespace

void SheepController::start() {
  if (!Sheep_Animation) Sheep_Animation = getComponent<eng::Animation>();
  crossFade(Sheep_Animation.get(), _walk, 0.8f);
  disableRagDoll();
}

void SheepController::disableRagDoll() { ragdoll::setHeld(gameObject(), true); }

void SheepController::enableRagDoll(eng::Vec3 force) {
  // Off before the release, so this collider takes no part in contacts while the bodies fall.
  if (eng::Collider* c = _boxCollider.get()) c->setEnabled(false);
  // A force of (0, 0, 3) becomes an impulse of (0, 0, 30) on each body, so lighter parts gain more
  // speed.
  ragdoll::release(gameObject(), force * 10.0f);
}

// Every hit pushes the bodies and fades to the death clip again; only the removal is guarded.
void SheepController::OnCollidedWithPlayer(eng::Vec3 force) {
  mb_IsCollided = true;
  enableRagDoll(force);
  crossFade(Sheep_Animation.get(), _death, 1);
  if (auto* walk = getComponent<AnimalBackAndForthMovement>()) walk->setEnabled(false);
  // Removed 10 s after the first hit; later hits do not push the removal back.
  if (!removalScheduled_) {
    removalScheduled_ = true;
    engine().destroy(gameObject(), 10);
  }
}

void SheepController::inspect(eng::DumpWriter& out) const {
  out.fields(*this, inspected);
  const eng::Animation* a = Sheep_Animation.get();
  out.field("clip", a ? std::string(a->currentClip()) : std::string());
}
