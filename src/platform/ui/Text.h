// Text layout shared by screen texts, world texts and canvas labels: anchors, alignment, styles,
// and the size estimate used when no font is loaded (headless runs), so layout code still works.
#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace eng::ui {

/// Which point of the text's rectangle sits on the element's position (or in a label's rectangle).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// How the lines of a multi-line text line up with each other.
enum class TextAlignment { Left, Center, Right };

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

/// Style of a canvas label.
struct TextStyle {
  int fontSize = 16;                             ///< pixels (before the canvas matrix)
  Color colour = {1, 1, 1, 1};                   ///< multiplies the white glyphs
  TextAnchor alignment = TextAnchor::UpperLeft;  ///< where the text sits in the label's rectangle
  FontStyle fontStyle = FontStyle::Normal;
};

inline constexpr int kDefaultFontSize = 16;  ///< used for a font size of 0

/// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 top, 0.5 middle, 1 bottom) place of an anchor.
Vec2 anchorFraction(TextAnchor anchor);
/// The alignment of lines that matches an anchor's column.
TextAlignment alignmentOf(TextAnchor anchor);

/// Rectangle of `size` whose anchor point is `point`, in pixels from the bottom-left (y up).
Rect placeAtAnchor(Vec2 point, Vec2 size, TextAnchor anchor);

/// Size of a text without a font: 0.55 × fontSize per character, 1.2 × fontSize per line.
Vec2 estimateTextSize(std::string_view text, int fontSize);

}  // namespace eng::ui
