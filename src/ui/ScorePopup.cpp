/*
 * Keeps a screen label over a moving anchor in the world. spawn creates the anchor, gives it its
 * text and starts the tweens that lift, fade and finally remove it; follow then sizes, measures
 * and places the label and its shadow, once at start and again in each lateUpdate. stretch and
 * place are static and work from their arguments alone.
 */
#include "ui/ScorePopup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScreenText.h"

namespace {

constexpr float kReferenceWidth = 1280, kReferenceHeight = 800;

void placeText(eng::ui::ScreenText* t, const ScorePopup::Placement& p, eng::Vec2 screen, float depth) {
  if (!t) return;
  t->fontSize = p.fontSize;
  t->gameObject().setActive(p.visible);
  // Pixels become fractions of the screen here, so the same screen size must be used as for the
  // placement.
  t->transform().setPosition({p.centre.x / screen.x, p.centre.y / screen.y, depth});
}

}  // namespace

float ScorePopup::stretch(eng::Vec2 screen) {
  // A 640 x 800 screen gives min(0.5, 1) = 0.5, which turns font size 48 into 24. The floor keeps
  // the factor above zero.
  return std::max(1e-3f, std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight));
}

ScorePopup::Placement ScorePopup::place(const eng::Camera& camera, eng::Vec3 world, eng::Vec2 screen, int fontSize,
                                        eng::Vec2 size) {
  Placement p;
  p.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * stretch(screen))));
  const eng::Vec3 s = camera.worldToScreenPoint(world);
  // The font size is already set, but visible stays false and the centre stays at 0.
  if (s.z <= camera.nearClip) return p;
  p.visible = true;
  // Wholly on the screen: a hit at the edge of the view keeps its label readable.
  const eng::Vec2 half = glm::min(size, screen) * 0.5f;
  // With a 100 pixel wide label on a 1280 pixel wide screen, a projection at x = 1270 is moved to
  // 1230. Capping the size at the screen's keeps the lower bound from passing the upper one, which
  // std::clamp requires; a label too large is simply centred.
  p.centre = {std::clamp(s.x, half.x, screen.x - half.x), std::clamp(s.y, half.y, screen.y - half.y)};
  return p;
}

void ScorePopup::setText(const std::string& text) {
  if (eng::ui::ScreenText* t = label.get()) t->text = text;
  if (eng::ui::ScreenText* t = shadow.get()) t->text = text;
}

std::string ScorePopup::text() const {
  const eng::ui::ScreenText* t = label.get();
  return t ? t->text : std::string();
}

void ScorePopup::start() { follow(); }

void ScorePopup::lateUpdate() { follow(); }

void ScorePopup::follow() {
  eng::ui::ScreenText* main = label.get();
  const eng::Camera* cam = eng::Camera::main();
  if (!main || !cam) return;
  // At least 1 pixel each way, since placeText divides by these.
  const eng::Vec2 screen(static_cast<float>(std::max(1, engine().screenWidth())),
                         static_cast<float>(std::max(1, engine().screenHeight())));
  // The size is that of the font size about to be set: measured at it, then placed.
  main->fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * stretch(screen))));
  // A new text or a resize that changes the rounded font size triggers a fresh measurement.
  if (main->fontSize != measuredFontSize_ || main->text != measuredText_) {
    measuredSize_ = main->textSize();
    measuredText_ = main->text;
    measuredFontSize_ = main->fontSize;
  }
  const Placement p = place(*cam, transform().position(), screen, fontSize, measuredSize_);
  placeText(main, p, screen, kDepth);
  // The shadow shares the label's placement, so both are held at a screen edge alike and keep
  // their offset.
  placeText(shadow.get(), p, screen, kDepth - 0.01f);
  if (eng::ui::ScreenText* s = shadow.get()) s->pixelOffset = eng::Vec2(2, -2) * stretch(screen);
}

void ScorePopup::spawn(eng::Engine& engine, const eng::Template& popup, eng::Vec3 at, const std::string& text) {
  eng::GameObject& score = engine.instantiate(popup);
  score.setName("Score");
  score.transform().setPosition(at);
  if (eng::Camera* cam = eng::Camera::main()) score.transform().lookAt(cam->transform().position());
  if (auto* p = score.getComponent<ScorePopup>()) p->setText(text);
  namespace tw = eng::tween;
  // The rise ends after 1 s while the fade runs for 2, so removal hangs on the fade, the longer of
  // the two.
  tw::moveBy(score, {0, 1, 0}, {.time = 1, .ease = tw::Ease::linear});
  // The callback holds a reference that can come back null, so an object destroyed before the fade
  // ends is not destroyed twice. The engine is captured by plain reference and must outlive the
  // tween.
  eng::ObjectRef ref = score;
  tw::fadeTo(score, 0, {.time = 2, .ease = tw::Ease::linear, .onComplete = [ref, &engine] {
                          if (eng::GameObject* o = ref.get()) engine.destroy(*o);
                        }});
}
