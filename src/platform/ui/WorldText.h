// Text in the 3D world at its object's position, always turned to face the main camera (a
// billboard), drawn after the 3D scene and before the screen elements. One font pixel is
// characterSize / 10 world units (times the object's scale). The colour is plain; alpha fades it.
// The camera comes from UiSystem::setWorldView (installUi wires Camera::main()); without a camera
// or a font nothing is drawn.
#pragma once

#include <string>

#include "platform/core/Alpha.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/ui/Text.h"

namespace eng::ui {

class WorldText : public Component, public AlphaTarget {
 public:
  std::string text;
  Color colour = {1, 1, 1, 1};
  int fontSize = 0;         ///< pixels the glyphs are drawn from; 0 = kDefaultFontSize
  float characterSize = 1;  ///< world units per 10 font pixels
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;

  /// The text's size in world units (before the object's scale), measured or estimated.
  Vec2 worldSize() const;
  /// Glyphs are rendered at this pixel size (the font size, kept within 8..128)...
  int rasterSize() const;
  /// ...and each rendered pixel spans this many world units (before the object's scale).
  float unitsPerPixel() const;
  float alpha() const override { return colour.a; }
  void setAlpha(float a) override { colour.a = a; }

  void onEnable() override;
  void onDisable() override;

  static constexpr std::tuple inspected{field("text", &WorldText::text), field("fontSize", &WorldText::fontSize),
                                        field("characterSize", &WorldText::characterSize),
                                        field("colour", &WorldText::colour)};
};

}  // namespace eng::ui
