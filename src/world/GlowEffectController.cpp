/*
 * Hides the marker on awake if LevelDone is stored as 1, and otherwise removes it shortly after
 * the goat's touch.
 */
#include "world/GlowEffectController.h"

#include "characters/CharacterController.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "session/PlayerPrefs.h"

void GlowEffectController::awake() {
  if (PlayerPrefs::GetInt(PrefKeys::LevelDone) == 1) gameObject().setActive(false);
}

void GlowEffectController::onTriggerEnter(const eng::Collision& other) {
  eng::GameObject* q = other.otherObject();
  if (!CharacterController::isPlayerGoat(q)) return;
  // The marker outlives the touch by 0.1 s, and during that time the dump can show this flag.
  touched_ = true;
  engine().destroy(gameObject(), 0.1f);
}

void GlowEffectController::inspect(eng::DumpWriter& out) const {
  out.field("active", gameObject().activeSelf());
  out.field("touched", touched_);
}
