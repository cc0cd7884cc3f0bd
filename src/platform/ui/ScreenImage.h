// A screen-space image: a texture drawn over a pixel rectangle placed at the element's position.
// Drawn size = pixelInset size + localScale × screen size, growing about the position point, clamped
// at zero: scale (0, 0, 0) is the pixel size and a negative scale equal to the image's share of the
// screen collapses it. Grey (0.5, 0.5, 0.5) is the neutral tint (1.0 doubles, like a 2x multiply);
// the colour's alpha (not doubled) fades it. Objects start at scale 1, which adds a whole screen:
// pixel-sized images want scale (0, 0, 0); scale 1 with an empty inset covers the screen.
#pragma once

#include "platform/core/Alpha.h"
#include "platform/core/DumpWriter.h"
#include "platform/render/Texture.h"
#include "platform/ui/ScreenElement.h"

namespace eng::ui {

class ScreenImage final : public ScreenElement, public AlphaTarget {
 public:
  TexturePtr texture;                    ///< null: nothing is drawn (it still hit-tests)
  Color colour = {0.5f, 0.5f, 0.5f, 1};  ///< 0.5 draws the texture unchanged
  Rect pixelInset;                       ///< pixels, relative to the position point
  /// Drawn (and hit-tested) as the largest square centred in its rectangle, so a round button stays
  /// round when the screen's shape stretches the rectangle more on one axis than the other.
  bool keepSquare = false;
  /// Nine-slice drawing: the texture's border widths in texels (left, bottom, right, top). The corners
  /// keep their shape, the edges stretch along one axis and the middle fills the rest, so one small
  /// frame texture draws a panel or a button of any size. All zero: the texture stretches whole.
  Vec4 border{0};
  float borderScale = 1;  ///< screen pixels per border texel (the layout's stretch)

  Rect screenRect() const override;
  float alpha() const override { return colour.a; }
  void setAlpha(float a) override { colour.a = a; }

  void draw(DrawContext& context) const override;
  void inspect(DumpWriter& out) const override;

  static constexpr std::tuple inspected{field("colour", &ScreenImage::colour),
                                        field("pixelInset", &ScreenImage::pixelInset),
                                        field("screenRect", &ScreenImage::screenRect)};
};

/// The size rule on its own: the drawn rectangle of an element at `position` (screen fractions) with
/// this local scale and pixel rectangle on a screen of `screen` pixels.
Rect drawnRect(Vec3 position, Vec3 scale, Rect pixelInset, Vec2 screen);
/// The largest square centred in `r`.
Rect centredSquare(Rect r);

}  // namespace eng::ui
