#include "platform/ui/ScreenImage.h"

#include <algorithm>

#include "platform/core/Inspector.h"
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
  context.sink.quad(makeQuad(texture.get(), r, tint));
}

void ScreenImage::inspect(Inspector& out) const {
  const Rect r = screenRect();
  out.field("texture", texture ? texture->name() : std::string());
  out.field("colour", colour);
  out.field("pixelInset", std::vector<float>{pixelInset.x, pixelInset.y, pixelInset.width, pixelInset.height});
  out.field("screenRect", std::vector<float>{r.x, r.y, r.width, r.height});
  if (keepSquare) out.field("keepSquare", true);
}

}  // namespace eng::ui
