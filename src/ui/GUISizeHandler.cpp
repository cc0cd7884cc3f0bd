/*
 * Sizes the image once, in awake, so this component does not follow a later change of screen size
 * or texture; the inset's position is left alone.
 */
#include "ui/GUISizeHandler.h"

#include <algorithm>

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/ui/ScreenImage.h"

void GUISizeHandler::awake() {
  auto* image = getComponent<eng::ui::ScreenImage>();
  _guiTexture = image;
  if (!image || !image->texture) return;
  const float W = static_cast<float>(engine().screenWidth());
  const float H = static_cast<float>(engine().screenHeight());
  // On a 2560 x 1080 screen this is min(2, 1.35) = 1.35, so a 200 x 100 image becomes 270 x 135.
  const float s = std::min(W / screenWidth, H / screenHeight);
  // Both sides must be positive, otherwise the texture's own size is used for both.
  const bool sized = referenceSize.x > 0 && referenceSize.y > 0;
  image->pixelInset.width = (sized ? referenceSize.x : static_cast<float>(image->texture->width())) * s;
  image->pixelInset.height = (sized ? referenceSize.y : static_cast<float>(image->texture->height())) * s;
}

void GUISizeHandler::inspect(eng::DumpWriter& out) const {
  out.field("screenWidth", screenWidth);
  out.field("screenHeight", screenHeight);
  if (auto* img = getComponent<eng::ui::ScreenImage>()) {
    out.field("width", img->pixelInset.width);
    out.field("height", img->pixelInset.height);
  }
}
