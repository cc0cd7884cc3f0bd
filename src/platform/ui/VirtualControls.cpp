/*
 * Turns touches into virtual axis and button values. Each control claims a finger when its touch
 * begins inside the accepted area, keeps the id in finger_ (-1 for none) and follows only that
 * touch until it ends, is cancelled or is no longer listed. The joystick writes its axes on each
 * update while held, the button only on press and release. Disabling a control also lets its input
 * go.
 */
#include "platform/ui/VirtualControls.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/ScreenImage.h"

namespace eng::ui {

namespace {

constexpr const char* kDevice = "screen";

const Touch* findTouch(const Input& in, int finger) {
  for (const Touch& t : in.touches())
    if (t.fingerId == finger) return &t;
  return nullptr;
}

bool ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// Scales about the centre: 100 by 100 pixels with a factor of 1.4 becomes 140 by 140, reaching 20
// pixels past each side.
Rect grown(Rect r, float factor) {
  const Vec2 c = r.center();
  return {c.x - r.width * factor * 0.5f, c.y - r.height * factor * 0.5f, r.width * factor, r.height * factor};
}

}  // namespace

void OnScreenJoystick::update() {
  Input& in = engine().input();
  auto* image = getComponent<ScreenImage>();
  if (!image) return;
  // With no finger held and none on the screen there is nothing to take: the stick's place is not
  // worked out.
  if (finger_ < 0 && in.touches().empty()) return;
  const Rect area = image->screenRect();
  if (finger_ < 0) {
    for (const Touch& t : in.touches())
      if (t.phase == TouchPhase::Began && grown(area, touchMargin).contains(t.position)) {
        finger_ = t.fingerId;
        break;
      }
    if (finger_ < 0) return;
  }
  const Touch* t = findTouch(in, finger_);
  if (!t || ended(*t)) {
    release();
    return;
  }
  // The floor of one pixel keeps the division below valid for an image without size.
  const float r = radius > 0 ? radius : std::max(1.0f, std::min(area.width, area.height) * 0.5f);
  Vec2 d = (t->position - area.center()) / r;
  const float len = glm::length(d);
  // Past the radius only the direction counts: with r = 50, an offset of (60, 80) becomes (1.2,
  // 1.6), of length 2, and ends as (0.6, 0.8).
  if (len > 1) d /= len;
  value_ = d;
  in.virtualAxis(horizontalAxis).set(kDevice, d.x);
  in.virtualAxis(verticalAxis).set(kDevice, d.y);
  if (GameObject* k = knob.get()) {
    // The rest position is taken once, before the first move; each offset is added to it, so moves
    // do not pile up.
    if (!knobRestTaken_) {
      knobRest_ = k->transform().localPosition();
      knobRestTaken_ = true;
    }
    const Vec2 screen(static_cast<float>(engine().screenWidth()), static_cast<float>(engine().screenHeight()));
    k->transform().setLocalPosition(knobRest_ + Vec3(d.x * r / screen.x, d.y * r / screen.y, 0));
  }
}

void OnScreenJoystick::release() {
  finger_ = -1;
  value_ = {0, 0};
  if (Engine* e = Engine::current()) {
    e->input().virtualAxis(horizontalAxis).set(kDevice, 0);
    e->input().virtualAxis(verticalAxis).set(kDevice, 0);
  }
  if (GameObject* k = knob.get(); k && knobRestTaken_) k->transform().setLocalPosition(knobRest_);
}

void OnScreenJoystick::onDisable() { release(); }

void OnScreenButton::update() {
  Input& in = engine().input();
  auto* image = getComponent<ScreenImage>();
  if (finger_ < 0) {
    if (!image || !image->isActiveAndEnabled()) return;
    for (const Touch& t : in.touches())
      if (t.phase == TouchPhase::Began && image->screenRect().contains(t.position)) {
        finger_ = t.fingerId;
        in.virtualButton(buttonName).set(kDevice, true);
        break;
      }
    return;
  }
  const Touch* t = findTouch(in, finger_);
  if (!t || ended(*t)) {
    finger_ = -1;
    in.virtualButton(buttonName).set(kDevice, false);
  }
}

void OnScreenButton::onDisable() {
  if (finger_ >= 0)
    if (Engine* e = Engine::current()) e->input().virtualButton(buttonName).set(kDevice, false);
  finger_ = -1;
}

}  // namespace eng::ui
