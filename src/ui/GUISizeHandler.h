// Resizes a screen image's pixel rectangle at creation from its size on the 1280 x 800 reference
// screen by the screen's lesser stretch (the same factor on both axes), so nothing is squashed or
// stretched on a wide or a portrait screen; on a 16:10 screen it covers the same share as there.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class GUISizeHandler : public eng::Component {
 public:
  float screenWidth = 1280;
  float screenHeight = 800;
  eng::Ref<eng::Component> _guiTexture;  ///< the image on the same object, when there is one
  /// The image's size on the reference screen when it is not its texture's (a stretched frame).
  eng::Vec2 referenceSize{0};

  void awake() override;
  void inspect(eng::DumpWriter& out) const override;
};
