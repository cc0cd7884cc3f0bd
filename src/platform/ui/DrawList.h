// What the interface draws, as textured quads in screen pixels (origin bottom-left, y up), in
// order back to front. The GL backend consumes them; tests can record them instead.
#pragma once

#include "platform/core/Math.h"

namespace eng {
class Texture;
}

namespace eng::ui {

struct UiQuad {
  Texture* texture = nullptr;  ///< never null; valid for the frame being drawn (transient, do not store)
  Vec2 corner[4] = {};         ///< bottom-left, bottom-right, top-right, top-left
  Vec2 uv[4] = {};             ///< texture coordinates of the corners (0,0 is the image's bottom-left)
  Vec4 colour = {1, 1, 1, 1};  ///< multiplies the texture; may exceed 1 (images' 2x tint)

  /// Axis-aligned rectangle of the corners.
  Rect bounds() const;
};

class QuadSink {
 public:
  virtual ~QuadSink() = default;
  virtual void quad(const UiQuad& q) = 0;
};

/// An axis-aligned quad over `r` showing the texture region `uvRect` (x, y, width, height in 0..1).
UiQuad makeQuad(Texture* texture, Rect r, Vec4 colour, Rect uvRect = {0, 0, 1, 1});

}  // namespace eng::ui
