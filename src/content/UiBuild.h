// Building screen-space pages: images and texts placed in fractions of the screen, sized in pixels
// of the 1280 x 800 reference screen (GUISizeHandler rescales them on other screens).
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace content::uib {

/// Where the position point sits on an image.
enum class Pivot { Center, Left, BottomLeft, Right };

struct ImageDef {
  eng::Vec3 position{0.5f, 0.5f, 0};  ///< screen fractions and depth
  eng::TexturePtr texture;
  Pivot pivot = Pivot::Center;
  eng::Vec3 scale{0};                 ///< 0: the image's own pixel size
  eng::Color colour{0.5f, 0.5f, 0.5f, 1};
  bool referenceSized = true;         ///< size from the texture on the 1280 x 800 screen
};

/// A page or group root: at the origin, scale 1, so children place themselves.
eng::GameObject& group(eng::Engine& e, const std::string& name, eng::GameObject* parent = nullptr);
eng::GameObject& image(eng::Engine& e, const std::string& name, eng::GameObject* parent, const ImageDef& def);
/// An image covering the whole screen.
eng::GameObject& fullscreen(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::TexturePtr texture,
                            float depth, eng::Color colour = {0.5f, 0.5f, 0.5f, 1});

struct TextDef {
  eng::Vec3 position{0.5f, 0.5f, 1};
  std::string text;
  int fontSize = 28;  ///< reference pixels, scaled by the screen's lesser stretch from 1280 x 800
  eng::Color colour{1, 1, 1, 1};
  eng::ui::TextAnchor anchor = eng::ui::TextAnchor::MiddleCenter;
  bool bold = true;
};
eng::GameObject& text(eng::Engine& e, const std::string& name, eng::GameObject* parent, const TextDef& def);

}  // namespace content::uib
