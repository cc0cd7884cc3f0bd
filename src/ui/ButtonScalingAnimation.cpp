#include "ui/ButtonScalingAnimation.h"

#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

void ButtonScalingAnimation::awake() {
  eng::registerMessage<ButtonClickAnimationCompleteMessage>();
  // Taken once, so repeated taps return to the true rest size, not to a half-swollen one.
  scaleValue = transform().localScale();
  // Sprites scale in world units; screen images in fractions of the screen.
  const float c = getComponent<eng::SpriteRenderer>() ? 0.03f : 0.01f;
  newScaleValue = scaleValue + eng::Vec3(c, c, 0);
}

void ButtonScalingAnimation::OnButtonClick(eng::GameObject& ParentObj) {
  ParentObject = ParentObj;
  pop(true);
}

void ButtonScalingAnimation::OnButtonClick() { pop(false); }

void ButtonScalingAnimation::pop(bool notify) {
  namespace tw = eng::tween;
  // On real time: a button pops (and reports) on a page over a paused world as anywhere else.
  tw::scaleTo(gameObject(), newScaleValue, {.time = 0.1f, .ease = eng::tween::Ease::easeOutBack, .unscaled = true});
  tw::Options back{.time = 0.1f, .delay = 0.05f, .ease = eng::tween::Ease::linear, .unscaled = true};
  if (notify) {
    eng::Ref<ButtonScalingAnimation> self(this);
    back.onComplete = [self] {
      if (ButtonScalingAnimation* b = self.get()) b->OnAnimationCompleteCallBack();
    };
    back.completeOwner = gameObject();
  }
  tw::scaleTo(gameObject(), scaleValue, back);
}

void ButtonScalingAnimation::OnAnimationCompleteCallBack() {
  if (eng::GameObject* p = ParentObject.get()) p->sendMessage(ButtonClickAnimationCompleteMessage{});
}
