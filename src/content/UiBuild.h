// Building screen-space pages: images and texts placed in fractions of the screen, sized in pixels
// of the 1280 x 800 reference screen and scaled by the screen's lesser stretch from it (the same on
// both axes, so nothing is squashed). A page laid out on the reference screen keeps its layout on
// any screen once fitted (fitPage). Panels, buttons and banners are stretchable frames with real
// texts as labels.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "content/art/UiArt.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace content::uib {

/// Where the position point sits on an image.
enum class Pivot { Center, Left, BottomLeft, Right, Top };

struct ImageDef {
  eng::Vec3 position{0.5f, 0.5f, 0};  ///< screen fractions and depth
  eng::TexturePtr texture;
  Pivot pivot = Pivot::Center;
  eng::Vec3 scale{0};                 ///< 0: the image's own pixel size
  eng::Color colour{0.5f, 0.5f, 0.5f, 1};
  bool referenceSized = true;         ///< size from the texture on the 1280 x 800 screen
};

/// The screen's lesser stretch from the reference screen: min(W / 1280, H / 800).
float stretch(const eng::Engine& e);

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

/// A stretchable frame (a panel, a button's face, a banner): nine slices of a small texture drawn
/// at `size` reference pixels.
struct FrameDef {
  eng::Vec3 position{0.5f, 0.5f, 0};
  art::Frame frame;
  eng::Vec2 size{200, 80};  ///< reference pixels
  Pivot pivot = Pivot::Center;
  eng::Vec3 scale{0};
  eng::Color colour{0.5f, 0.5f, 0.5f, 1};
  eng::Vec2 offset{0};  ///< reference pixels the frame is moved from its pivot
};
eng::GameObject& frame(eng::Engine& e, const std::string& name, eng::GameObject* parent, const FrameDef& def);

/// A text laid in an image's drawn rectangle (ScreenText::frame): it moves, fades, pops and
/// collapses with the image and is shrunk to fit inside it.
struct LabelDef {
  std::string text;
  int fontSize = 30;  ///< reference pixels
  eng::Color colour{1, 1, 1, 1};
  eng::ui::TextAnchor anchor = eng::ui::TextAnchor::MiddleCenter;
  bool bold = true;
  float padding = 14;   ///< reference pixels kept clear inside the frame's sides
  eng::Vec2 offset{0};  ///< reference pixels from the anchor point
};
eng::GameObject& label(eng::Engine& e, const std::string& name, eng::GameObject& frameObject, const LabelDef& def);

/// A labelled button: a glossy frame with its label, named by its click tag.
struct ButtonDef {
  eng::Vec3 position{0.5f, 0.5f, 0};
  std::string text;
  eng::Vec2 size{218, 88};
  uint32_t rgb = 0x3aa84a;
  Pivot pivot = Pivot::Center;
  eng::Vec3 scale{0};
  int fontSize = 0;  ///< 0: 40% of the height
};
eng::GameObject& button(eng::Engine& e, const std::string& name, eng::GameObject* parent, const ButtonDef& def);

/// The same, popping when pressed (a ButtonScalingAnimation on it).
eng::GameObject& pressButton(eng::Engine& e, const std::string& name, eng::GameObject* parent, const ButtonDef& def);

/// A label plate with an optional caption at its left, room for a value after it.
eng::GameObject& plate(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Vec3 position, eng::Vec2 size,
                       uint32_t rgb, const std::string& caption = "");
/// A title ribbon with its text.
eng::GameObject& banner(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Vec3 position, const std::string& text,
                        eng::Vec2 size = {430, 96}, Pivot pivot = Pivot::Center);

/// A panel frame with an optional title band across its top, its title a text.
struct PanelDef {
  eng::Vec3 position{0.5f, 0.5f, 0};
  std::string title{};
  eng::Vec2 size{640, 480};
  uint32_t rgb = 0x2f5d8a;
  Pivot pivot = Pivot::Center;
  eng::Color colour{0.5f, 0.5f, 0.5f, 1};
  art::Frame frame{};  ///< empty: the panel frame in `rgb`
  eng::Vec2 offset{0};  ///< reference pixels the panel is moved from its pivot
};
eng::GameObject& panel(eng::Engine& e, const std::string& name, eng::GameObject* parent, const PanelDef& def);

/// Fits a page laid out on the reference screen to this one: its root's position and scale map
/// the reference screen, uniformly scaled by the lesser stretch, onto the middle of the screen, so
/// its elements keep their places relative to each other (every button inside its panel). The
/// page's own moves are then in the root's space (tween Options::local). Identity at 16:10.
void fitPage(eng::Engine& e, eng::GameObject& root);
/// The scale fitPage gives a root: the reference screen's share of this one on each axis.
eng::Vec2 fitScale(const eng::Engine& e);

}  // namespace content::uib
