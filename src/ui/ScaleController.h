// Conversions from the 1280 x 800 reference screen the pages are laid out on to device pixels,
// stretched independently in width and height. Stateless apart from the last results kept below.
#pragma once

#include "platform/core/Math.h"

namespace eng::ui {
class Canvas;
}

class ScaleController {
 public:
  ScaleController() = delete;
  static constexpr float customWidth = 1280.0f;
  static constexpr float customHeight = 800.0f;

  static inline eng::Rect returnRect;     ///< the last rectangle computed
  static inline eng::Vec3 Vec3{1, 1, 1};  ///< the last canvas scale
  static inline float xValue = 0, xDivValue = 0, yDivValue = 0, yValue = 0;

  static eng::Rect scaledRect(float x, float y, float width, float height);
  static eng::Rect scaledRect(eng::Rect rect);
  static float scaleWidth(float width);
  static float scaleHeight(float height);
  /// Sets the canvas drawing matrix to a scale of (W / 1280, H / 800, 1).
  static void setGUIScale(eng::ui::Canvas& canvas);
  /// Sets it to the lesser of the two stretches on both axes, moved so the reference screen's
  /// bottom-right corner lands on the screen's: what is drawn there keeps its shape and its corner.
  static void setCornerGUIScale(eng::ui::Canvas& canvas);
  static void xValueControl(float btnWidth, float btnHeight);
  static void xDivValueControl(float btnWidth, float maxScreen, float minScreen);
  static void yDivValueControl(float minScreen, float xDivVal);
  static void yValueControl();
  static void scaledRected(float btnWidth, float btnHeight, float maxScreen, float minScreen);
};
