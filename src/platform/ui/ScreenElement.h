// Screen-space elements: an element's transform position is (x, y, depth) with x and y fractions of
// the screen from the bottom-left corner and z its depth (higher is drawn in front; ties keep
// creation order). Elements on inactive objects or disabled components are neither drawn nor hit.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng::ui {

class QuadSink;
class TextRenderer;

/// What an element needs to draw itself.
struct DrawContext {
  QuadSink& sink;
  TextRenderer* text;  ///< null without a font
  Vec2 screen;         ///< pixels
};

class ScreenElement : public Component {
 public:
  /// The drawn rectangle in pixels from the bottom-left corner of the screen.
  virtual Rect screenRect() const = 0;
  /// Live, and the point (pixels from the bottom-left) lies in a drawn rectangle that is not empty.
  bool hitTest(Vec2 pixelPos) const;
  /// The transform's z: higher is drawn in front.
  float depth() const;
  /// Creation order, the tie-break between equal depths.
  uint64_t sequence() const { return sequence_; }

  /// Subclasses that override these call them: they enter the element in the interface's lists.
  void onEnable() override;
  void onDisable() override;

  /// Emits the element's quads (called by the interface, back to front).
  virtual void draw(DrawContext& context) const = 0;

 protected:
  ScreenElement();
  /// The screen size in pixels.
  Vec2 screenSize() const;

 private:
  uint64_t sequence_;
};

}  // namespace eng::ui
