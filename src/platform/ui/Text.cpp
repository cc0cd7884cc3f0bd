/*
 * Turns an anchor into fractions, a line alignment and a placed rectangle, and estimates a text's
 * size by counting its characters.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

Vec2 anchorFraction(TextAnchor anchor) {
  // The enum runs row by row with three columns: LowerCenter is 7, so column 1 and row 2, which
  // gives (0.5, 1).
  const int i = static_cast<int>(anchor);
  const int column = i % 3, row = i / 3;
  return {column * 0.5f, row * 0.5f};
}

TextAlignment alignmentOf(TextAnchor anchor) { return static_cast<TextAlignment>(static_cast<int>(anchor) % 3); }

Rect placeAtAnchor(Vec2 point, Vec2 size, TextAnchor anchor) {
  const Vec2 f = anchorFraction(anchor);
  // f.y counts from the top; this rectangle's y grows upwards.
  return {point.x - f.x * size.x, point.y - (1 - f.y) * size.y, size.x, size.y};
}

Vec2 estimateTextSize(std::string_view text, int fontSize) {
  if (text.empty()) return {0, 0};
  if (fontSize <= 0) fontSize = kDefaultFontSize;
  int lines = 1, widest = 0, chars = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      widest = std::max(widest, chars);
      chars = 0;
      ++lines;
    } else if ((c & 0xC0) != 0x80) {  // count code points, not UTF-8 bytes
      ++chars;
    }
  }
  widest = std::max(widest, chars);
  // At size 16, "ab\nc" has a widest line of 2 and 2 lines: 17.6 rounds up to 18, and 19.2 to 20
  // per line, so 18 by 40.
  return {std::ceil(0.55f * fontSize * widest), std::ceil(1.2f * fontSize) * lines};
}

}  // namespace eng::ui
