/*
 * Registers a text with the UiSystem while it is enabled and converts its pixel size to world
 * units.
 */
#include "platform/ui/WorldText.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace eng::ui {

namespace {
int sizeOf(int fontSize) { return fontSize > 0 ? fontSize : kDefaultFontSize; }
}  // namespace

int WorldText::rasterSize() const { return std::clamp(sizeOf(fontSize), 8, 128); }

float WorldText::unitsPerPixel() const {
  // The ratio makes up for the clamped raster size: font size 256 is rendered at 128, so with
  // characterSize 1 each pixel spans 0.2 units instead of 0.1.
  return characterSize * 0.1f * static_cast<float>(sizeOf(fontSize)) / static_cast<float>(rasterSize());
}

Vec2 WorldText::worldSize() const {
  const UiSystem* ui = engine().system<UiSystem>();
  const Vec2 px = ui ? ui->measure(text, rasterSize(), fontStyle) : estimateTextSize(text, rasterSize());
  return px * unitsPerPixel();
}

void WorldText::onEnable() {
  if (UiSystem* ui = engine().system<UiSystem>()) ui->add(*this);
}

void WorldText::onDisable() {
  if (UiSystem* ui = engine().system<UiSystem>()) ui->remove(*this);
}

}  // namespace eng::ui
