// A screen-space text: drawn with its anchor point at the element's position (plus pixelOffset).
// The colour is plain (white draws white glyphs); its alpha fades it. Without a font (headless) the
// rectangle uses the size estimate of Text.h and nothing is drawn.
#pragma once

#include <string>

#include "platform/core/Alpha.h"
#include "platform/core/DumpWriter.h"
#include "platform/ui/ScreenElement.h"
#include "platform/ui/ScreenImage.h"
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
  /// A label: when set, the text is anchored in this image's drawn rectangle (the anchor names the
  /// point of that rectangle, `pixelOffset` is added), kept `framePadding` pixels inside its sides,
  /// shrunk when it would be wider or taller than that, and scaled with the image while the
  /// image's drawn size differs from its rest size (a press pop, a collapse). It is drawn only
  /// while the image is, at the product of both alphas, so it never spills past its button.
  Ref<ScreenImage> frame;
  float framePadding = 0;

  /// The text's size in pixels: measured with the font, else estimated.
  Vec2 textSize() const;
  Rect screenRect() const override;
  /// Of a label: how much the text is scaled to fit its frame (1: its own size).
  float fitScale() const;
  float alpha() const override { return colour.a; }
  void setAlpha(float a) override { colour.a = a; }

  void draw(DrawContext& context) const override;

  static constexpr std::tuple inspected{field("text", &ScreenText::text), field("fontSize", &ScreenText::fontSize),
                                        field("colour", &ScreenText::colour),
                                        field("screenRect", &ScreenText::screenRect)};

 private:
  // The rectangle of a text of `size` pixels, and its scale; a label's follows its frame.
  Rect place(Vec2 size, Vec2 screen, float* scale) const;
};

}  // namespace eng::ui
