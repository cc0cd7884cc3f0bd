// The immediate-mode canvas: components that implement GuiDrawer draw (and may run logic) in
// onGui once per frame, after the screen elements, in a stable order (scene order). Coordinates are
// pixels from the top-left corner, y down, passed through the drawing matrix (identity at the start
// of every onGui), e.g. a scale of (W / 1280, H / 800, 1) to lay out on a 1280 x 800 reference canvas.
// Headless, onGui still runs every frame; the canvas works out its rectangles but records nothing.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Text.h"

namespace eng::ui {

class Canvas;
class TextRenderer;

/// Implemented by components that draw on the canvas (alongside eng::Component).
class GuiDrawer {
 public:
  virtual ~GuiDrawer() = default;
  virtual void onGui(Canvas& canvas) = 0;
};

class Canvas {
 public:
  /// `sink` and `text` may be null (headless): nothing is drawn then.
  Canvas(Vec2 screenSize, QuadSink* sink, TextRenderer* text);

  Vec2 screenSize() const { return screen_; }
  bool drawing() const { return sink_ != nullptr; }

  void setMatrix(const Mat4& m) { matrix_ = m; }
  const Mat4& matrix() const { return matrix_; }

  /// Stretches the texture over the rectangle; `tint` multiplies it (white = unchanged).
  void drawTexture(Rect r, const TexturePtr& texture, Color tint = {1, 1, 1, 1});
  /// Draws text in the rectangle, placed by the style's alignment. Not clipped to the rectangle.
  void label(Rect r, std::string_view text, const TextStyle& style);
  /// Opens a group: drawing inside is relative to its top-left corner and clipped to it. Groups nest.
  void beginGroup(Rect r);
  void endGroup();
  int groupDepth() const { return static_cast<int>(groups_.size()); }

  /// Where a rectangle of the current group lands on screen: pixels from the bottom-left, before
  /// clipping (assumes the matrix keeps axes, as scales and moves do).
  Rect toScreen(Rect r) const;

  /// Back to the start state (identity matrix, no group); the interface calls it before each drawer.
  /// Returns false when groups were left open.
  bool reset();

 private:
  friend class UiSystem;
  void retarget(Vec2 screen, QuadSink* sink, TextRenderer* text) {
    screen_ = screen;
    sink_ = sink;
    text_ = text;
  }
  struct Group {
    Vec2 origin;  // canvas coordinates of the group's top-left
    Rect clip;    // canvas coordinates
  };
  void emit(Texture* texture, Rect r, Vec4 colour);
  Vec2 toPixels(Vec2 canvasPoint) const;

  Vec2 screen_;
  QuadSink* sink_;
  TextRenderer* text_;
  Mat4 matrix_{1};
  std::vector<Group> groups_;
};

}  // namespace eng::ui
