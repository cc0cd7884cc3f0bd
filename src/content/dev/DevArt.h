// Small textures the dev scenes paint by code: rounded panels, buttons and badges with an
// antialiased edge, and diagonal stripes. Each is made at the pixel size it is shown at.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace content::dev::art {

struct RoundedRectDef {
  int width = 64, height = 32;  ///< pixels
  float radius = 8;             ///< corner radius; half the height makes a pill, half of both a disc
  eng::Color fill{1, 1, 1, 1};
  eng::Color border{0, 0, 0, 1};
  float borderWidth = 0;       ///< pixels inside the edge
  eng::Color lip{0, 0, 0, 1};  ///< a darker band along the bottom (a pressed-button edge)
  float lipHeight = 0;         ///< pixels; 0: none
};
eng::TexturePtr roundedRect(const RoundedRectDef& def);

struct StripesDef {
  int width = 64, height = 16;
  eng::Color a{1, 1, 1, 1}, b{0, 0, 0, 1};
  float period = 12;  ///< pixels from one stripe to the next, measured along the rows
};
eng::TexturePtr stripes(const StripesDef& def);

}  // namespace content::dev::art
