/*
 * Keeps a menu goat moving through a self-renewing chain: chooseNextMotion plays a random clip,
 * and waitForClip calls it again near the clip's end. When enough clips have played and this goat
 * is the selected one, walk takes over, and animationCallback starts a new count once the path is
 * complete. Goats not selected go on idling past their total.
 */
#include "menu/MenuGoatManager.h"

#include "menu/GoatMenuHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace tw = eng::tween;

void MenuGoatManager::start() {
  if (_mat && _tex) _mat->mainTexture = _tex;
  mf_TotalAnimationCount = engine().random().range(3, 7);
  mf_CompletedAnimationCount = 0;
  chooseNextMotion();
}

void MenuGoatManager::onDisable() { mb_Walking = false; }

// The clips played are counted across choices (a count that restarted at every choice would never
// reach the walk), and only the goat on display walks, so the player sees it stroll off and back.
void MenuGoatManager::chooseNextMotion() {
  ++mf_CompletedAnimationCount;
  GoatMenuHandler* menu = GoatMenuHandler::Instance();
  const int selected = menu ? menu->mi_SelectedGoatID : 1;
  // With a total of 3, three clips play and the fourth choice becomes the walk.
  if (mf_CompletedAnimationCount > mf_TotalAnimationCount && selected == mi_GoatID) {
    walk();
    return;
  }
  eng::Animation* anim = m_Animation.get();
  if (!anim) return;
  const int pick = engine().random().range(0, 4);
  const std::string* clips[] = {&idleAnimation1, &idleAnimation2, &eatAnimation, &roarAnimation};
  const float speeds[] = {mf_Idle1Speed, mf_Idle2Speed, mf_EatSpeed, mf_RoarSpeed};
  mCurrentClip = *clips[pick];
  // A missing clip ends the chain here, since no wait is started.
  if (!anim->crossFade(mCurrentClip, 0.25f)) {
    eng::log("menu goat: no clip " + mCurrentClip);
    return;
  }
  eng::AnimationState* state = anim->state(mCurrentClip);
  if (state) state->speed = speeds[pick];
  const float length = state ? state->length() : 1.0f;
  // The next choice comes 0.15 s early so the cross-fade overlaps the clip's end: 2 s waits 1.85
  // s, and very short clips wait 0.1 s.
  wait_ = startRoutine(waitForClip(std::max(length - 0.15f, 0.1f)));
}

eng::Routine MenuGoatManager::waitForClip(float seconds) {
  co_await eng::wait(seconds);
  chooseNextMotion();
}

void MenuGoatManager::walk() {
  // Builds a path name such as Goat1Path2, which must match an existing path.
  const std::string path = "Goat" + std::to_string(mi_GoatID) + "Path" + std::to_string(engine().random().range(1, 3));
  mCurrentClip = walkAnimation;
  if (eng::Animation* anim = m_Animation.get()) {
    anim->crossFade(walkAnimation, 0.25f);
    if (eng::AnimationState* s = anim->state(walkAnimation)) s->speed = mf_GoatWalkSpeed;
  }
  mb_Walking = true;
  eng::Ref<MenuGoatManager> self(this);
  tw::moveAlongPath(gameObject(), path, {.faceAlong = true},
                    {.time = 20,
                     .ease = tw::Ease::linear,
                     .onComplete =
                         [self] {
                           // The goat may be gone when the 20-second walk ends, so the reference
                           // is checked first.
                           if (auto* g = self.get()) g->animationCallback();
                         },
                     .completeOwner = gameObject()});
}

void MenuGoatManager::animationCallback() {
  mb_Walking = false;
  mf_TotalAnimationCount = engine().random().range(3, 7);
  mf_CompletedAnimationCount = 0;
  chooseNextMotion();
}
