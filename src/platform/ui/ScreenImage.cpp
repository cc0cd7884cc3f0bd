#include "platform/ui/ScreenImage.h"

#include <algorithm>

#include "platform/core/DumpWriter.h"
#include "platform/core/Transform.h"
#include "platform/ui/DrawList.h"

namespace eng::ui {

namespace {
// One axis: the pixel span plus the scaled share of the screen, centred on the position point.
// A span that would be negative collapses to nothing at its middle.
void axis(float position, float scale, float insetStart, float insetSize, float screen, float& start, float& size) {
  start = position * screen + insetStart - 0.5f * scale * screen;
  size = insetSize + scale * screen;
  if (size < 0) {
    start += 0.5f * size;
    size = 0;
  }
}
}  // namespace

Rect drawnRect(Vec3 position, Vec3 scale, Rect inset, Vec2 screen) {
  Rect r;
  axis(position.x, scale.x, inset.x, inset.width, screen.x, r.x, r.width);
  axis(position.y, scale.y, inset.y, inset.height, screen.y, r.y, r.height);
  return r;
}

Rect centredSquare(Rect r) {
  const float side = std::min(r.width, r.height);
  return {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
}

Rect ScreenImage::screenRect() const {
  const Rect r = drawnRect(transform().position(), transform().localScale(), pixelInset, screenSize());
  return keepSquare ? centredSquare(r) : r;
}

void ScreenImage::draw(DrawContext& context) const {
  if (!texture || colour.a <= 0) return;
  const Rect r = screenRect();
  if (r.width <= 0 || r.height <= 0) return;
  // Grey is neutral: the tint doubles, so 0.5 leaves the texture as it is.
  const Vec4 tint(2 * colour.r, 2 * colour.g, 2 * colour.b, std::clamp(colour.a, 0.0f, 1.0f));
  if (border == Vec4(0)) {
    context.sink.quad(makeQuad(texture.get(), r, tint));
    return;
  }
  // Nine slices. Borders wider than the rectangle (a button collapsing) shrink in proportion.
  const float tw = static_cast<float>(std::max(1, texture->width())),
              th = static_cast<float>(std::max(1, texture->height()));
  float l = border.x * borderScale, b = border.y * borderScale, rt = border.z * borderScale, t = border.w * borderScale;
  if (l + rt > r.width) {
    const float k = r.width / (l + rt);
    l *= k, rt *= k;
  }
  if (b + t > r.height) {
    const float k = r.height / (b + t);
    b *= k, t *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
  const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
  const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
  const float vs[4] = {0, border.y / th, 1 - border.w / th, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (cell.width <= 0 || cell.height <= 0) continue;
      context.sink.quad(makeQuad(texture.get(), cell, tint, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}));
    }
}

void ScreenImage::inspect(DumpWriter& out) const {
  out.field("texture", texture ? texture->name() : std::string());
  out.fields(*this, inspected);
  if (keepSquare) out.field("keepSquare", true);
  if (border != Vec4(0)) out.field("border", std::vector<float>{border.x, border.y, border.z, border.w});
}

}  // namespace eng::ui
