/*
 * Paints RGBA textures on the processor, one pixel at a time. Both painters force the size to at
 * least one pixel, work out a colour and an edge softness from the pixel's centre, and write bytes
 * through the same helpers. The finished buffer is moved into a new texture, so nothing is kept
 * between calls.
 */
#include "content/dev/DevArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content::dev::art {

namespace {

// Clamping comes before the cast, so a colour above 1 stays at 255 instead of wrapping round.
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// The index counts pixels, not bytes. Coverage scales alpha alone; the colour is not
// premultiplied.
void put(std::vector<uint8_t>& px, int i, eng::Color c, float coverage) {
  px[i * 4 + 0] = byte(c.r);
  px[i * 4 + 1] = byte(c.g);
  px[i * 4 + 2] = byte(c.b);
  px[i * 4 + 3] = byte(c.a * coverage);
}

eng::Color mixColour(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

eng::TexturePtr roundedRect(const RoundedRectDef& d) {
  const int w = std::max(1, d.width), h = std::max(1, d.height);
  const eng::Vec2 half(w * 0.5f, h * 0.5f);
  // At most half the shorter side: a radius of 100 on 64 by 32 becomes 16, a pill.
  const float radius = std::clamp(d.radius, 0.0f, std::min(half.x, half.y));
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Signed distance to the rounded edge (negative inside), from the pixel's centre.
      const eng::Vec2 p = glm::abs(eng::Vec2(x + 0.5f, y + 0.5f) - half) - (half - eng::Vec2(radius));
      // With 64 by 32 and radius 8, pixel (0, 16) has p = (7.5, -7.5), so the distance is 7.5 - 8
      // = -0.5: half a pixel inside.
      const float dist = glm::length(glm::max(p, eng::Vec2(0))) + std::min(std::max(p.x, p.y), 0.0f) - radius;
      const float coverage = std::clamp(0.5f - dist, 0.0f, 1.0f);
      const bool onLip = d.lipHeight > 0 && y >= h - d.lipHeight;
      eng::Color c = onLip ? d.lip : d.fill;
      // A width of 2 is full border from 1.5 pixels inside outwards and fades to the fill by 2.5.
      if (d.borderWidth > 0) c = mixColour(c, d.border, std::clamp(dist + d.borderWidth + 0.5f, 0.0f, 1.0f));
      put(px, y * w + x, c, coverage);
    }
  return std::make_shared<eng::Texture>(w, h, std::move(px), "DevRoundedRect");
}

eng::TexturePtr stripes(const StripesDef& d) {
  const int w = std::max(1, d.width), h = std::max(1, d.height);
  const float period = std::max(2.0f, d.period);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Leaning stripes with a one-pixel soft edge.
      const float u = std::fmod(x + y + 0.5f, period) / period;
      // The middle half of each period takes colour a and the rest b; multiplying by the period
      // turns the fraction back into pixels, which keeps the soft edge one pixel wide.
      const float t = std::clamp((std::abs(u - 0.5f) - 0.25f) * period + 0.5f, 0.0f, 1.0f);
      put(px, y * w + x, mixColour(d.a, d.b, t), 1);
    }
  return std::make_shared<eng::Texture>(w, h, std::move(px), "DevStripes");
}

}  // namespace content::dev::art
