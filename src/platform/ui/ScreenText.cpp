/*
 * Measures, places and draws a string at a screen position. Layout goes through textSize, which
 * works without a font, while draw takes its size from the rendered texture.
 */
#include "platform/ui/ScreenText.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Inspector.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace eng::ui {

Vec2 ScreenText::textSize() const {
  const UiSystem* ui = engine().system<UiSystem>();
  // UiSystem::measure falls back to the same estimate when it has no font.
  return ui ? ui->measure(text, fontSize, fontStyle) : estimateTextSize(text, fontSize);
}

Rect ScreenText::screenRect() const {
  const Vec3 p = transform().position();
  const Vec2 screen = screenSize();
  return placeAtAnchor(Vec2(p.x * screen.x, p.y * screen.y) + pixelOffset, textSize(), anchor);
}

void ScreenText::draw(DrawContext& context) const {
  if (!context.text || text.empty() || colour.a <= 0) return;
  const RenderedText* t = context.text->render(text, fontSize, fontStyle, alignment);
  if (!t || !t->texture) return;
  const Vec3 p = transform().position();
  // The position is in fractions and the offset in pixels: x = 0.5 on a screen 800 wide with an
  // offset of 10 puts the anchor at 410. Unlike screenRect, the result is then rounded, so the two
  // can differ by up to half a pixel.
  Rect r = placeAtAnchor(Vec2(p.x * context.screen.x, p.y * context.screen.y) + pixelOffset,
                         Vec2(t->width, t->height), anchor);
  // Whole pixels keep the glyphs sharp.
  r.x = std::round(r.x);
  r.y = std::round(r.y);
  context.sink.quad(makeQuad(t->texture.get(), r, colour.vec()));
}

void ScreenText::inspect(Inspector& out) const {
  const Rect r = screenRect();
  out.field("text", text);
  out.field("fontSize", fontSize);
  out.field("colour", colour);
  out.field("screenRect", std::vector<float>{r.x, r.y, r.width, r.height});
}

}  // namespace eng::ui
