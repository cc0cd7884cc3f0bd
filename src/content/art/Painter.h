// Drawing 2D images by code for the interface: shapes with soft (antialiased) edges, gradients,
// icons and text. Text is rasterized with the game's font when one is open (window runs); headless
// runs skip the glyphs and keep the shapes, so layout and sizes stay the same.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace content::art {

class Painter {
 public:
  Painter(int width, int height, eng::Color clear = {0, 0, 0, 0});

  int width() const { return w_; }
  int height() const { return h_; }

  // Coordinates are pixels from the top-left, y down.
  void fill(eng::Color c);
  void rect(float x, float y, float w, float h, eng::Color c);
  void roundRect(float x, float y, float w, float h, float radius, eng::Color c);
  /// A vertical gradient inside a rounded rectangle.
  void roundRectGradient(float x, float y, float w, float h, float radius, eng::Color top, eng::Color bottom);
  void circle(float cx, float cy, float r, eng::Color c);
  void ring(float cx, float cy, float r, float thickness, eng::Color c);
  void polygon(const std::vector<eng::Vec2>& points, eng::Color c);
  void line(eng::Vec2 a, eng::Vec2 b, float thickness, eng::Color c);
  /// A five-pointed star.
  void star(float cx, float cy, float outer, float inner, eng::Color c);
  /// Text centred on (cx, cy); `outline` draws a dark rim for legibility over busy backgrounds.
  void text(const std::string& s, float cx, float cy, int size, eng::Color c, bool bold = true,
            eng::Color outline = {0, 0, 0, 0});
  /// Several lines centred on (cx, cy).
  void textLines(const std::vector<std::string>& lines, float cx, float cy, int size, eng::Color c, bool bold = true,
                 eng::Color outline = {0, 0, 0, 0});

  eng::TexturePtr texture(std::string name) const;
  /// The pixels as 8-bit RGBA rows from the top, for writing to a file.
  std::vector<uint8_t> rgba8() const;

  /// Text rasterizing is switched on for window runs (a font is opened on first use).
  static void enableText(bool on);
  static bool textEnabled();

 private:
  void blend(int x, int y, eng::Color c, float coverage);
  template <class F>
  void shade(float x0, float y0, float x1, float y1, F coverageAndColour);
  int w_, h_;
  std::vector<float> px_;  // premultiplied-free RGBA floats
};

}  // namespace content::art
