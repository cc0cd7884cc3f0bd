// The floating "+N" of a hit, drawn on the screen over the point of the world where the hit
// happened. Its object (the session's "Score" copy) is the anchor in the world: the tweens that
// raise and fade it carry the label with it, projected through the main camera every frame and kept
// whole on the screen. The label's size follows the smaller of the screen's two stretches from the
// 1280 x 800 reference, so it reads alike on a phone held either way and on a wide screen (a text
// sized in the world was huge up close, a speck far off, and squashed nowhere but never sized to
// the screen).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace eng {
class Camera;
class Engine;
struct Template;
namespace ui {
class ScreenText;
}
}  // namespace eng

class ScorePopup final : public eng::Component {
 public:
  int fontSize = 48;                     ///< reference pixels (1280 x 800), before the screen's stretch
  eng::Ref<eng::ui::ScreenText> label;   ///< the "+N" (on a child object)
  eng::Ref<eng::ui::ScreenText> shadow;  ///< a dark copy just below and right of it, for contrast
  static constexpr float kDepth = -1;    ///< behind every page and button, in front of the world

  /// The text of the label and its shadow.
  void setText(const std::string& text);
  std::string text() const;

  void start() override;
  void lateUpdate() override;

  static constexpr std::tuple inspected{eng::field("text", &ScorePopup::text),
                                        eng::field("fontSize", &ScorePopup::fontSize)};

  /// The smaller of the screen's stretches from the 1280 x 800 reference.
  static float stretch(eng::Vec2 screen);
  struct Placement {
    bool visible = false;  ///< false when the anchor is behind the camera
    eng::Vec2 centre{0};   ///< pixels from the bottom-left
    int fontSize = 0;      ///< pixels
  };
  /// Where a label of `fontSize` reference pixels whose drawn size at that stretch is `size` goes
  /// for an anchor at `world`: over its projection, moved in just enough to lie wholly on the screen.
  static Placement place(const eng::Camera& camera, eng::Vec3 world, eng::Vec2 screen, int fontSize, eng::Vec2 size);

  /// A "+N" at `at` that rises and fades as an object hit's does, then removes itself: the same
  /// template, named "Score".
  static void spawn(eng::Engine& engine, const eng::Template& popup, eng::Vec3 at, const std::string& text);

 private:
  void follow();
  // The label's size as last measured, and the text and pixel size it was measured at: measuring
  // is a walk of its glyphs, and a label keeps its text while it rises.
  std::string measuredText_;
  int measuredFontSize_ = -1;
  eng::Vec2 measuredSize_{0};
};
