// Building screen-space pages: images and texts placed in fractions of the screen, sized in pixels
// of the 1280 x 800 reference screen and scaled by the screen's lesser stretch from it (the same on
// both axes, so nothing is squashed). A page laid out on the reference screen keeps its layout on
// any screen once fitted (fitPage). Panels, buttons and banners are stretchable frames with real
// texts as labels.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "content/art/UiArt.h"
#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace content::uib {

/// Where the position point sits on an image.
enum class Pivot { Center, Left, BottomLeft, Right, Top };

struct ImageDef {
  eng::Vec3 position{0.5f, 0.5f, 0};  ///< screen fractions and depth
  eng::TexturePtr texture;
  Pivot pivot = Pivot::Center;
  eng::Vec3 scale{0};  ///< 0: the image's own pixel size
  eng::Color colour{0.5f, 0.5f, 0.5f, 1};
  bool referenceSized = true;  ///< size from the texture on the 1280 x 800 screen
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

/// The kinds of element a page is made of.
enum class Kind {
  Image,        ///< a picture (`texture`)
  IconButton,   ///< a picture that pops when pressed
  Button,       ///< a glossy frame with its label (`text`)
  PressButton,  ///< the same, popping when pressed
  Panel,        ///< a panel frame, with a title band when `text` is given
  Banner,       ///< a title ribbon with its `text`
  Plate,        ///< a label plate with its caption (`text`) at its left
  Frame,        ///< a bare stretchable `frame`
  Text,         ///< a line of text placed on the screen
  Label,        ///< a text laid in the frame named by `in`
  Fullscreen,   ///< a `texture` over the whole screen at depth `position.z`
};

/// One element of a page: what it is, its name (a button's is its click tag), where it stands,
/// its art and its pivot. A page is a table of these, built in order (build); the functions below
/// take the same row for a single button or panel. A zero size, colour number or font size is the
/// kind's own.
/// A frame's or picture's tint while it waits unseen (its page fades it in).
inline constexpr eng::Color kUnseen{0.5f, 0.5f, 0.5f, 0};

struct Element {
  Kind kind = Kind::Image;
  std::string name{};
  std::string in{};                   ///< the element it sits in ("": the page's root)
  eng::Vec3 position{0.5f, 0.5f, 0};  ///< screen fractions and depth
  std::string text{};                 ///< words, a panel's or banner's title, a plate's caption
  eng::TexturePtr texture{};          ///< an image's art
  art::Frame frame{};                 ///< a frame's art; a panel's when not the panel frame in `rgb`
  eng::Vec2 size{0};                  ///< reference pixels; 0: the kind's own (button 218 x 88, panel
                                      ///< 640 x 480, banner 430 x 96, frame 200 x 80)
  uint32_t rgb = 0;                   ///< a button's or panel's colour; 0: green, blue
  Pivot pivot = Pivot::Center;
  eng::Vec3 scale{0};
  int fontSize = 0;                        ///< reference pixels; 0: text 28, label 30, button 40% of its height
  eng::Color colour{0.5f, 0.5f, 0.5f, 1};  ///< an image's or frame's tint
  eng::Color ink{1, 1, 1, 1};              ///< a text's or label's colour
  eng::ui::TextAnchor anchor = eng::ui::TextAnchor::MiddleCenter;
  bool bold = true;
  float padding = 14;   ///< a label's: reference pixels kept clear inside its frame's sides
  eng::Vec2 offset{0};  ///< reference pixels a frame or a label is moved from its place
  bool active = true;
  std::function<void(eng::GameObject&)> then{};  ///< called on the element as soon as it is built
};

/// Builds one element under `root` (null: the scene's root), or a whole table in order.
eng::GameObject& build(eng::Engine& e, eng::GameObject* root, const Element& element);
void build(eng::Engine& e, eng::GameObject* root, std::span<const Element> page);
inline void build(eng::Engine& e, eng::GameObject& root, std::span<const Element> page) { build(e, &root, page); }

/// A labelled button: a glossy frame with its label, named by its click tag.
eng::GameObject& button(eng::Engine& e, const std::string& name, eng::GameObject* parent, const Element& def);

/// The same, popping when pressed (a ButtonScalingAnimation on it).
eng::GameObject& pressButton(eng::Engine& e, const std::string& name, eng::GameObject* parent, const Element& def);

/// The sound switch on a button: its frame and label change with the sound (a `mute` on it).
void soundSwitch(eng::GameObject& button);

/// A label plate with an optional caption at its left, room for a value after it.
eng::GameObject& plate(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Vec3 position,
                       eng::Vec2 size, uint32_t rgb, const std::string& caption = "");
/// A title ribbon with its text.
eng::GameObject& banner(eng::Engine& e, const std::string& name, eng::GameObject* parent, eng::Vec3 position,
                        const std::string& text, eng::Vec2 size = {430, 96}, Pivot pivot = Pivot::Center,
                        eng::Color colour = {0.5f, 0.5f, 0.5f, 1});

/// A panel frame with an optional title band across its top, its title (`text`) a text.
eng::GameObject& panel(eng::Engine& e, const std::string& name, eng::GameObject* parent, const Element& def);

/// Fits a page laid out on the reference screen to this one: its root's position and scale map
/// the reference screen, uniformly scaled by the lesser stretch, onto the middle of the screen, so
/// its elements keep their places relative to each other (every button inside its panel). The
/// page's own moves are then in the root's space (tween Options::local). Identity at 16:10.
void fitPage(eng::Engine& e, eng::GameObject& root);
/// The scale fitPage gives a root: the reference screen's share of this one on each axis.
eng::Vec2 fitScale(const eng::Engine& e);

}  // namespace content::uib
