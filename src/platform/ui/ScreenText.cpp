#include "platform/ui/ScreenText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace eng::ui {

Vec2 ScreenText::textSize() const {
  const UiSystem* ui = engine().system<UiSystem>();
  // UiSystem::measure falls back to the same estimate when it has no font.
  return ui ? ui->measure(text, fontSize, fontStyle) : estimateTextSize(text, fontSize);
}

Rect ScreenText::place(Vec2 size, Vec2 screen, float* scale) const {
  *scale = 1;
  const ScreenImage* f = frame.get();
  if (!f) {
    const Vec3 p = transform().position();
    return placeAtAnchor(Vec2(p.x * screen.x, p.y * screen.y) + pixelOffset, size, anchor);
  }
  const Rect r = f->screenRect();
  const Rect rest = f->pixelInset;
  // The image's swell or collapse against its rest size scales the padding and the offset; the
  // text takes that scale too, or less when it would not fit.
  float kf = 1;
  if (rest.width > 0 && rest.height > 0) kf = std::min(r.width / rest.width, r.height / rest.height);
  kf = std::max(kf, 0.0f);
  const float pad = framePadding * kf;
  // An offset along the text's line takes from its room (a value placed after a caption).
  const float room = std::max(0.0f, r.width - 2 * pad - std::abs(pixelOffset.x) * kf);
  const float tall = std::max(0.0f, r.height * 0.9f);
  float k = kf;
  if (size.x > 0) k = std::min(k, room / size.x);
  if (size.y > 0) k = std::min(k, tall / size.y);
  *scale = k;
  const Vec2 a = anchorFraction(anchor);
  const Vec2 point(r.x + pad + a.x * (r.width - 2 * pad), r.y + (1 - a.y) * r.height);
  return placeAtAnchor(point + pixelOffset * kf, size * k, anchor);
}

Rect ScreenText::screenRect() const {
  float k;
  return place(textSize(), screenSize(), &k);
}

float ScreenText::fitScale() const {
  float k;
  place(textSize(), screenSize(), &k);
  return k;
}

void ScreenText::draw(DrawContext& context) const {
  if (!context.text || text.empty() || colour.a <= 0) return;
  Vec4 tint = colour.vec();
  if (!frame.isNull()) {
    const ScreenImage* f = frame.get();
    if (!f || !f->isActiveAndEnabled() || f->colour.a <= 0) return;
    tint.a *= std::min(1.0f, f->colour.a);
  }
  const RenderedText* t = context.text->render(text, fontSize, fontStyle, alignment);
  if (!t || !t->texture) return;
  float k;
  Rect r = place(Vec2(t->width, t->height), context.screen, &k);
  if (r.width < 1 || r.height < 1) return;
  // Whole pixels keep the glyphs sharp.
  r.x = std::round(r.x);
  r.y = std::round(r.y);
  if (k == 1) r.width = t->width, r.height = t->height;
  context.sink.quad(makeQuad(t->texture.get(), r, tint));
}

}  // namespace eng::ui
