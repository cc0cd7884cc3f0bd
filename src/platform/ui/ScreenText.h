// A screen-space text: drawn with its anchor point at the element's position (plus pixelOffset).
// The colour is plain (white draws white glyphs); its alpha fades it. Without a font (headless) the
// rectangle uses the size estimate of Text.h and nothing is drawn.
#pragma once

#include <string>

#include "platform/core/Alpha.h"
#include "platform/ui/ScreenElement.h"
#include "platform/ui/Text.h"

namespace eng::ui {

class ScreenText final : public ScreenElement, public AlphaTarget {
 public:
  std::string text;
  Color colour = {1, 1, 1, 1};
  int fontSize = 0;  ///< pixels; 0 = kDefaultFontSize
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;  ///< of the lines among themselves
  Vec2 pixelOffset{0};

  /// The text's size in pixels: measured with the font, else estimated.
  Vec2 textSize() const;
  Rect screenRect() const override;
  float alpha() const override { return colour.a; }
  void setAlpha(float a) override { colour.a = a; }

  void draw(DrawContext& context) const override;
  void inspect(Inspector& out) const override;
};

}  // namespace eng::ui
