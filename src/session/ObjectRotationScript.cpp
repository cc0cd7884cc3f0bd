/*
 * Hands the turn to a one-second linear tween on this component's object.
 */
#include "session/ObjectRotationScript.h"

#include "platform/tween/Tween.h"

void ObjectRotationScript::RotateCarForAnimation() {
  eng::tween::rotateBy(gameObject(), {0, -3, 0}, {.time = 1, .ease = eng::tween::Ease::linear});
}
