// A textured rectangle in world space: `size` world units in the object's local X and Y, centred on
// the object (moved by `pivot`). Its front faces the object's -Z, so an unrotated sprite faces a camera
// that looks along +Z; it is drawn from both sides. Sprites blend and sort back to front.
#pragma once

#include <vector>

#include "platform/core/Alpha.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"
#include "platform/render/Texture.h"

namespace eng {

class SpriteRenderer : public Component, public AlphaTarget {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(TexturePtr texture, Vec2 size = {1, 1}) : texture(std::move(texture)), size(size) {}
  ~SpriteRenderer() override;

  TexturePtr texture;      ///< null: a plain rectangle of `color`
  Vec2 size{1, 1};         ///< world units before the transform's scale
  Vec2 pivot{0.5f, 0.5f};  ///< the point of the rectangle at the object's origin (0..1, from bottom-left)
  Color color{};
  bool lit = false;  ///< unlit by default, like screen art placed in the world
  bool flipX = false;

  float alpha() const override { return alpha_; }
  void setAlpha(float a) override;
  /// Local-to-world matrix of the unit quad (size and pivot applied).
  Mat4 quadMatrix() const;
  Bounds worldBounds() const;

  void onEnable() override;
  void onDisable() override;
  void inspect(DumpWriter& out) const override;

  static constexpr std::tuple inspected{field("size", &SpriteRenderer::size), field("color", &SpriteRenderer::color),
                                        field("alpha", &SpriteRenderer::alpha)};

  std::string typeName() const override { return "SpriteRenderer"; }

  static const std::vector<SpriteRenderer*>& all();

 private:
  friend class detail::Registry<SpriteRenderer>;
  float alpha_ = 1;
  int registryIndex_ = -1;
};

}  // namespace eng
