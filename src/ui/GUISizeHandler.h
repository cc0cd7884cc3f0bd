// Resizes a screen image's pixel rectangle at creation so its texture covers the same share of the
// screen as it would on the 1280 x 800 reference screen.
#pragma once

#include "platform/core/Component.h"

class GUISizeHandler : public eng::Component {
 public:
  float screenWidth = 1280;
  float screenHeight = 800;
  eng::Ref<eng::Component> _guiTexture;  ///< the image on the same object, when there is one

  void awake() override;
  void inspect(eng::Inspector& out) const override;
};
