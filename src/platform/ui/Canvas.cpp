/*
 * Turns rectangles and text in canvas units into textured quads in screen pixels and hands them to
 * the sink. beginGroup() and endGroup() keep a stack of origins and clip areas, and drawing is
 * relative to the innermost group. drawTexture() and label() both end in emit(), which adds the
 * origin, crops to the clip and only then applies the matrix, so clips are in canvas units too.
 * Groups must be paired within a frame; reset() tells whether they were.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace eng::ui {

namespace {
// Stands for "no clip". It is finite because adding infinite position and size would give NaN.
constexpr float kUnbounded = 1e9f;

// Areas that do not meet give size 0, never a negative one: 0 to 10 against 20 to 30 has width 0.
Rect intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

Rect UiQuad::bounds() const {
  Vec2 lo = corner[0], hi = corner[0];
  for (const Vec2& c : corner) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiQuad makeQuad(Texture* texture, Rect r, Vec4 colour, Rect uv) {
  UiQuad q;
  q.texture = texture;
  q.corner[0] = {r.x, r.y};
  q.corner[1] = {r.x + r.width, r.y};
  q.corner[2] = {r.x + r.width, r.y + r.height};
  q.corner[3] = {r.x, r.y + r.height};
  q.uv[0] = {uv.x, uv.y};
  q.uv[1] = {uv.x + uv.width, uv.y};
  q.uv[2] = {uv.x + uv.width, uv.y + uv.height};
  q.uv[3] = {uv.x, uv.y + uv.height};
  q.colour = colour;
  return q;
}

Canvas::Canvas(Vec2 screenSize, QuadSink* sink, TextRenderer* text) : screen_(screenSize), sink_(sink), text_(text) {
  groups_.reserve(8);
}

// Drops leftover groups even when unbalanced, so a missing endGroup() cannot shift what is drawn
// next.
bool Canvas::reset() {
  const bool balanced = groups_.empty();
  groups_.clear();
  matrix_ = Mat4(1);
  return balanced;
}

void Canvas::beginGroup(Rect r) {
  const Vec2 origin = groups_.empty() ? Vec2(0) : groups_.back().origin;
  const Rect parentClip =
      groups_.empty() ? Rect{-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded} : groups_.back().clip;
  const Rect abs{origin.x + r.x, origin.y + r.y, std::max(0.0f, r.width), std::max(0.0f, r.height)};
  // The origin stays unclipped while the clip shrinks to the parent's. In a parent spanning 100 to
  // 150, a child at 40 of width 30 has origin 140 and clip 140 to 150.
  groups_.push_back({{abs.x, abs.y}, intersect(parentClip, abs)});
}

void Canvas::endGroup() {
  if (!groups_.empty()) groups_.pop_back();
}

Vec2 Canvas::toPixels(Vec2 p) const {
  const Vec4 m = matrix_ * Vec4(p.x, p.y, 0, 1);
  return {m.x, screen_.y - m.y};  // the screen's y grows upwards
}

Rect Canvas::toScreen(Rect r) const {
  const Vec2 origin = groups_.empty() ? Vec2(0) : groups_.back().origin;
  const Vec2 a = toPixels(origin + Vec2(r.x, r.y));
  const Vec2 b = toPixels(origin + Vec2(r.x + r.width, r.y + r.height));
  // The flip swaps top and bottom, hence min and abs: on a screen 600 high with no scaling, y 50
  // and height 20 give y 530. The group clip is not applied.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Canvas::drawTexture(Rect r, const TexturePtr& texture, Color tint) {
  if (!sink_ || !texture) return;
  emit(texture.get(), r, tint.vec());
}

void Canvas::label(Rect r, std::string_view text, const TextStyle& style) {
  if (!sink_ || !text_ || text.empty()) return;
  // Render at the pixel size the matrix gives, so scaled labels stay sharp.
  const float scale = std::max(1e-3f, glm::length(Vec3(matrix_[1])));
  const int base = style.fontSize > 0 ? style.fontSize : kDefaultFontSize;
  const int pixels = std::max(1, static_cast<int>(std::lround(base * scale)));
  const RenderedText* t = text_->render(text, pixels, style.fontStyle, alignmentOf(style.alignment));
  if (!t || !t->texture) return;
  // Back to canvas units, as emit() applies the matrix again. At scale 1.5 a font size of 20
  // renders at 30 pixels, and a 90 pixel wide result takes 60 units.
  const Vec2 size(t->width / scale, t->height / scale);
  const Vec2 f = anchorFraction(style.alignment);
  // Text larger than r spills over its edges; only the group clip cuts it.
  const Rect placed{r.x + (r.width - size.x) * f.x, r.y + (r.height - size.y) * f.y, size.x, size.y};
  emit(t->texture.get(), placed, style.colour.vec());
}

void Canvas::emit(Texture* texture, Rect r, Vec4 colour) {
  // Also keeps the divisions by width and height below from dividing by zero.
  if (r.width <= 0 || r.height <= 0) return;
  const Vec2 origin = groups_.empty() ? Vec2(0) : groups_.back().origin;
  Rect abs{origin.x + r.x, origin.y + r.y, r.width, r.height};
  // Clip in canvas space and crop the texture region to match. Canvas v runs downwards, texture v up.
  float u0 = 0, u1 = 1, vTop = 1, vBottom = 0;
  if (!groups_.empty()) {
    const Rect c = intersect(abs, groups_.back().clip);
    if (c.width <= 0 || c.height <= 0) return;
    // Cutting the left quarter of a 100 wide rectangle gives u0 = 0.25, so the picture is cropped,
    // not squeezed.
    u0 = (c.x - abs.x) / abs.width;
    u1 = (c.x + c.width - abs.x) / abs.width;
    vTop = 1 - (c.y - abs.y) / abs.height;
    vBottom = 1 - (c.y + c.height - abs.y) / abs.height;
    abs = c;
  }
  UiQuad q;
  q.texture = texture;
  // Starts at the canvas bottom, which the flip makes the lowest y on screen, as in makeQuad().
  // The uv entries must follow the same order.
  q.corner[0] = toPixels({abs.x, abs.y + abs.height});
  q.corner[1] = toPixels({abs.x + abs.width, abs.y + abs.height});
  q.corner[2] = toPixels({abs.x + abs.width, abs.y});
  q.corner[3] = toPixels({abs.x, abs.y});
  q.uv[0] = {u0, vBottom};
  q.uv[1] = {u1, vBottom};
  q.uv[2] = {u1, vTop};
  q.uv[3] = {u0, vTop};
  q.colour = colour;
  sink_->quad(q);
}

}  // namespace eng::ui
