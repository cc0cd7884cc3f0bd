/*
 * Works out where a sprite's unit quad lands in the world and keeps the list of live sprites.
 * Enabling adds a sprite to the list; disabling or destruction takes it out. Bounds come from the
 * quad's own matrix, so size, pivot and flip count in both.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/DumpWriter.h"
#include "platform/core/GameObject.h"

namespace eng {

namespace {
detail::Registry<SpriteRenderer>& liveSprites() {
  static detail::Registry<SpriteRenderer> r;
  return r;
}
}  // namespace

SpriteRenderer::~SpriteRenderer() { liveSprites().remove(*this); }

const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return liveSprites().items(); }

void SpriteRenderer::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

Mat4 SpriteRenderer::quadMatrix() const {
  // The unit quad spans -0.5..0.5; shift it so `pivot` sits on the origin, then size it.
  const Vec3 offset((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0);
  // The scale acts before the offset, so a flip mirrors about the rectangle's centre: size.x 2
  // with pivot.x 0 covers 0..2 either way.
  const Vec3 scale(flipX ? -size.x : size.x, size.y, 1);
  return transform().localToWorld() * glm::translate(Mat4(1), offset) * glm::scale(Mat4(1), scale);
}

Bounds SpriteRenderer::worldBounds() const {
  Bounds unit;
  unit.add(Vec3(-0.5f, -0.5f, 0));
  unit.add(Vec3(0.5f, 0.5f, 0));
  return unit.transformed(quadMatrix());
}

void SpriteRenderer::onEnable() { liveSprites().add(*this); }
void SpriteRenderer::onDisable() { liveSprites().remove(*this); }

void SpriteRenderer::inspect(DumpWriter& out) const {
  out.field("texture", texture ? texture->name() : std::string());
  out.fields(*this, inspected);
}

}  // namespace eng
