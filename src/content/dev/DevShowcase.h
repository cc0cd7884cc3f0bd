// "DevShowcase": a small lit village street that exercises the renderer (shadows, fog, hemisphere
// ambient, vertex-coloured props, a sprite sign and 240 instanced crates) and the screen-space
// layer over it: overlapping images at three depths, texts, a world text and a canvas drawer.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"

namespace eng {
class Engine;
}

namespace content {

void registerDevShowcase(eng::Engine& engine);

/// The showcase's canvas drawer: a looping progress bar whose fill, a full-width striped strip,
/// slides in under a clipping group (which also trims the strip's overhang above and below).
/// Laid out on the 1280 x 800 reference canvas; it records where it drew, headless too.
class ShowcaseProgressBar : public eng::Component, public eng::ui::GuiDrawer {
 public:
  eng::Rect track{28, 56, 308, 30};  ///< reference pixels from the top-left; the clip is 4 px inside
  float startFill = 0.62f;           ///< fill at time 0
  float cycleSeconds = 8;            ///< from empty to full, then round again

  /// Share of the bar filled at this scaled time.
  float fillAt(double time) const;

  void onGui(eng::ui::Canvas& canvas) override;

  // Where the last onGui put things, in screen pixels from the bottom-left.
  eng::Rect clipOnScreen() const { return clip_; }
  eng::Rect fillOnScreen() const { return fill_; }  ///< the visible part of the fill

 private:
  eng::TexturePtr trackTexture_, stripTexture_;
  eng::Rect clip_, fill_;
  float lastFill_ = 0;

 public:
  static constexpr std::tuple inspected{eng::field("fill", &ShowcaseProgressBar::lastFill_),
                                        eng::field("clip", &ShowcaseProgressBar::clip_)};
};

}  // namespace content
