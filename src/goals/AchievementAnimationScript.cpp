/*
 * One call to StartAnimationForAchievements dresses the badge, queues its tweens with their delays
 * and schedules three later steps through invoke. The flare made at 2.5 s is kept in InsObj so
 * that the step at 5.5 s can destroy it, and at 6.5 s the sound call is reversed and the listener
 * told. Only the delays keep these steps in order, so a change to one time has to be checked
 * against the others.
 */
#include "goals/AchievementAnimationScript.h"

#include "platform/core/DumpWriter.h"
#include "platform/core/Singleton.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "ui/SoundHandler.h"

namespace tw = eng::tween;

namespace {
eng::InstanceSlot<AchievementAnimationScript> gAchievementAnimationScript;
}

AchievementAnimationScript* AchievementAnimationScript::Instance() { return gAchievementAnimationScript.get(); }

void AchievementAnimationScript::awake() { gAchievementAnimationScript.set(this); }
void AchievementAnimationScript::onDestroy() { gAchievementAnimationScript.clearIf(this); }

void AchievementAnimationScript::StartAnimationForAchievements(int n) {
  // Achievement numbers count from 1, so number n uses texture n - 1. A number outside the list
  // returns before anything is touched, and the listener then gets neither the start nor the
  // finish message.
  if (n < 1 || static_cast<int>(AchievementTexture.size()) < n) return;
  if (SoundHandler* s = SoundHandler::Instance()) s->PlayAchievementSound(true);
  if (eng::GameObject* fade = mg_FadeObj.get()) fade->setActive(true);
  // The scene starts with the badge hidden; it shows (with its own camera) for the animation.
  for (eng::GameObject* o = &gameObject(); o; o = o->parent()) o->setActive(true);
  if (eng::GameObject* l = listener.get()) l->sendMessage(AchievementAnimationStartedMessage{});

  // The badge may be drawn by a mesh or by a sprite; whichever renderer is there gets the texture.
  if (auto* r = getComponent<eng::MeshRenderer>(); r && r->material)
    r->material->mainTexture = AchievementTexture[n - 1];
  if (auto* s = getComponent<eng::SpriteRenderer>()) s->texture = AchievementTexture[n - 1];
  transform().setLocalScale({0, 0, 0});
  transform().setPosition({2, -2, 0});

  eng::GameObject& badge = gameObject();
  if (eng::GameObject* fade = mg_FadeObj.get()) {
    tw::fadeTo(*fade, 0.25f, {.time = 1});
    // The screen is dark from 1 s and clears between 5 s and 6 s, before the finish step at 6.5 s.
    tw::fadeTo(*fade, 0, {.time = 1, .delay = 5});
  }
  tw::scaleTo(badge, {3, 3, 3}, {.time = 1.5f, .ease = tw::Ease::easeInOutExpo});
  tw::moveTo(badge, {0, 0, 5}, {.time = 2.5f, .ease = tw::Ease::easeInOutExpo});
  tw::rotateBy(badge, {0, 30, 0}, {.time = 2.5f, .ease = tw::Ease::easeOutExpo});
  tw::shakeRotation(badge, {2, 2, 2}, {.time = 0.5f, .delay = 3});
  tw::scaleTo(badge, {0, 0, 0}, {.time = 2, .delay = 5, .ease = tw::Ease::easeInExpo});
  tw::moveTo(badge, {-4, -2, 5}, {.time = 1.5f, .delay = 5, .ease = tw::Ease::easeInExpo});
  tw::rotateBy(badge, {0, 3, 0}, {.time = 1.5f, .delay = 5, .ease = tw::Ease::easeInExpo});

  // The flare starts as the badge's 2.5 s flight and spin end; it goes at 5.5 s, half a second
  // into the exit.
  invoke("createParticleEffect", 2.5f, [this] { createParticleEffect(); });
  invoke("DestroyEffects", 5.5f, [this] { DestroyEffects(); });
  invoke("destroyObjectAfterEffects", 6.5f, [this] { destroyObjectAfterEffects(); });
}

void AchievementAnimationScript::createParticleEffect() {
  if (!_FlareParticle) return;
  eng::GameObject& flare = engine().instantiate(*_FlareParticle);
  flare.transform().setPosition({0, 0, 6});
  // The flare becomes a sibling of the badge, not its child, so the badge's shaking and shrinking
  // do not carry over to it.
  if (eng::GameObject* parent = gameObject().parent()) flare.setParent(parent, true);
  InsObj = flare;
}

void AchievementAnimationScript::DestroyEffects() {
  if (eng::GameObject* f = InsObj.get()) engine().destroy(*f);
}

void AchievementAnimationScript::destroyObjectAfterEffects() {
  if (SoundHandler* s = SoundHandler::Instance()) s->PlayAchievementSound(false);
  if (eng::GameObject* l = listener.get()) l->sendMessage(AchievementAnimationFinishedMessage{});
}

void AchievementAnimationScript::inspect(eng::DumpWriter& out) const {
  out.field("InsObj", InsObj);
  out.field("mg_FadeObj", mg_FadeObj);
  out.field("badges", static_cast<int>(AchievementTexture.size()));
}

std::span<const eng::Binding<AchievementAnimationScript>> AchievementAnimationScript::elements() {
  using H = AchievementAnimationScript;
  static const eng::Binding<H> table[] = {{"AchievementFade", &H::mg_FadeObj}};
  return table;
}
