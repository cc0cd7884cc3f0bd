// The screen-space interface: keeps the live screen elements and world texts, calls the canvas
// drawers' onGui every frame (headless too), and, when a GL context exists, draws after the 3D scene:
// world texts, then screen elements back to front by depth, then the canvas.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace eng {
class Engine;
}

namespace eng::ui {

class GlBatch;
class ScreenElement;
class TextRenderer;
class WorldText;

/// The main camera, for world texts.
struct WorldView {
  Mat4 view{1};        ///< world to camera
  Mat4 projection{1};  ///< camera to clip space (GL conventions: x right, y up on screen)
};

struct UiDef {
  bool withGpu = false;              ///< false: no GL and no fonts at all (headless, unit tests)
  std::string font = "DejaVu Sans";  ///< a family for fontconfig, or a font file path
  size_t textCacheSize = 256;        ///< rendered strings kept
};

class UiSystem : public System {
 public:
  UiSystem(Engine& engine, UiDef def = {});
  ~UiSystem() override;

  int order() const override { return SystemOrder::kInterface; }
  void draw() override;
  void componentAdded(Component& component) override;

  // Elements enter and leave as they are enabled and disabled.
  void add(ScreenElement& e);
  void remove(ScreenElement& e);
  void add(WorldText& t);
  void remove(WorldText& t);

  /// The font's renderer; null headless or when no font was found.
  TextRenderer* text() const { return text_.get(); }
  /// The font setting the renderer was opened with (a family or a file), for code that opens its own.
  const std::string& fontSetting() const { return def_.font; }
  /// Text size in pixels: measured with the font, else estimated.
  Vec2 measure(std::string_view text, int fontSize, FontStyle style = FontStyle::Normal) const;

  /// Where world texts get the main camera from each frame (installUi sets Camera::main()); the
  /// provider returns false when there is none.
  void setWorldView(std::function<bool(WorldView&)> provider) { worldView_ = std::move(provider); }
  /// Sends the frame's quads here instead of to GL (tests, tools); null restores the default.
  void setSink(QuadSink* sink) { sink_ = sink; }
  /// The GL context was lost or recreated: the GL objects are made again on the next draw.
  void contextLost();

  /// Screen elements in drawing order (back to front) as of the last frame drawn (to GL or a sink).
  const std::vector<ScreenElement*>& drawOrder() const { return sorted_; }
  /// The drawn rectangle of the live ScreenImage (else ScreenText) on an active object of that name.
  std::optional<Rect> findDrawnRect(std::string_view objectName) const;

 private:
  struct Keyed {
    float depth;
    uint64_t sequence;
    ScreenElement* element;
  };
  struct FarFirst {
    float distance;
    WorldText* text;
  };
  struct Drawer {
    HandleId component;
    GuiDrawer* drawer;
  };
  void drawWorldTexts(QuadSink& sink, Vec2 screen);
  void runDrawers(QuadSink* sink, Vec2 screen);

  Engine& engine_;
  UiDef def_;
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<GlBatch> gl_;
  bool glFailed_ = false;
  QuadSink* sink_ = nullptr;
  std::function<bool(WorldView&)> worldView_;

  std::vector<ScreenElement*> elements_;
  std::vector<WorldText*> worldTexts_;
  std::vector<Keyed> keyed_;
  std::vector<ScreenElement*> sorted_;
  std::vector<FarFirst> far_;
  std::vector<Drawer> drawers_;
  bool drawersStale_ = true;  // a drawer came or went: the list is made again before the next run
  Canvas canvas_;
  bool reportedOpenGroup_ = false;
};

/// The drawn rectangle (pixels from the bottom-left) of the ScreenImage, else ScreenText, on the
/// active object with that name in the running engine; nullopt when there is none.
std::optional<Rect> findDrawnRect(std::string_view objectName);

}  // namespace eng::ui
