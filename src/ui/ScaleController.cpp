/*
 * Converts reference layout sizes to device pixels, either as returned values or as a canvas
 * matrix. The screen size is read anew on each call, so nothing here goes stale after a resize.
 * The ratio functions at the end use only their arguments and the static fields left by earlier
 * ones, so their order matters.
 */
#include "ui/ScaleController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace {
// Without a current engine the reference size stands in, which makes the scale 1.
float screenW() { return eng::Engine::current() ? static_cast<float>(eng::engine().screenWidth()) : 1280.0f; }
float screenH() { return eng::Engine::current() ? static_cast<float>(eng::engine().screenHeight()) : 800.0f; }
}  // namespace

eng::Rect ScaleController::scaledRect(float x, float y, float width, float height) {
  const float W = screenW(), H = screenH();
  // On a 2560 x 800 screen, (100, 50, 200, 80) becomes (200, 50, 400, 80).
  returnRect = {x * W / customWidth, y * H / customHeight, width * W / customWidth, height * H / customHeight};
  return returnRect;
}

eng::Rect ScaleController::scaledRect(eng::Rect r) { return scaledRect(r.x, r.y, r.width, r.height); }
float ScaleController::scaleWidth(float width) { return screenW() * width / customWidth; }
float ScaleController::scaleHeight(float height) { return screenH() * height / customHeight; }

void ScaleController::setGUIScale(eng::ui::Canvas& canvas) {
  Vec3 = eng::Vec3(screenW() / customWidth, screenH() / customHeight, 1);
  canvas.setMatrix(glm::scale(eng::Mat4(1), Vec3));
}

void ScaleController::setCornerGUIScale(eng::ui::Canvas& canvas) {
  // On a 1600 x 800 screen k is min(1.25, 1) = 1 and the shift is 320 across, so reference point
  // (1280, 800) lands on (1600, 800).
  const float k = std::min(screenW() / customWidth, screenH() / customHeight);
  Vec3 = eng::Vec3(k, k, 1);
  const eng::Mat4 move =
      glm::translate(eng::Mat4(1), eng::Vec3(screenW() - customWidth * k, screenH() - customHeight * k, 0));
  // Scaling is applied to a point first and the shift after it, so the shift stays in device
  // pixels.
  canvas.setMatrix(glm::scale(move, Vec3));
}

void ScaleController::xValueControl(float btnWidth, float btnHeight) { xValue = btnWidth / btnHeight; }
void ScaleController::xDivValueControl(float btnWidth, float maxScreen, float minScreen) {
  xDivValue = btnWidth * minScreen / maxScreen;
}
void ScaleController::yDivValueControl(float minScreen, float xDivVal) { yDivValue = minScreen / xDivVal; }
void ScaleController::yValueControl() { yValue = xValue * yDivValue; }

// For 200, 100, 1280, 800: xValue 2, xDivValue 125, yDivValue 6.4, yValue 12.8. Width and
// minScreen cancel out, leaving maxScreen / btnHeight.
void ScaleController::scaledRected(float btnWidth, float btnHeight, float maxScreen, float minScreen) {
  xValueControl(btnWidth, btnHeight);
  xDivValueControl(btnWidth, maxScreen, minScreen);
  yDivValueControl(minScreen, xDivValue);
  yValueControl();
}
