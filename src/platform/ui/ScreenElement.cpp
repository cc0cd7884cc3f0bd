/*
 * Ties a component's enabled state to its place in the interface's element list and answers hit
 * tests from its drawn rectangle.
 */
#include "platform/ui/ScreenElement.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace eng::ui {

namespace {
uint64_t gNextSequence = 1;
}

ScreenElement::ScreenElement() : sequence_(gNextSequence++) {}

bool ScreenElement::hitTest(Vec2 p) const {
  if (!isActiveAndEnabled()) return false;
  const Rect r = screenRect();
  return r.width > 0 && r.height > 0 && r.contains(p);
}

float ScreenElement::depth() const { return transform().position().z; }

Vec2 ScreenElement::screenSize() const {
  return {static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight())};
}

void ScreenElement::onEnable() {
  // Without a UiSystem nothing is registered; its constructor later collects the elements that are
  // already live.
  if (UiSystem* ui = engine().system<UiSystem>()) ui->add(*this);
}

void ScreenElement::onDisable() {
  if (UiSystem* ui = engine().system<UiSystem>()) ui->remove(*this);
}

}  // namespace eng::ui
