/*
 * Paints soft-edged shapes and text into an in-memory buffer of float RGBA pixels, then converts
 * it to bytes or a texture. Each shape gives shade() a bounding box and a function that turns a
 * pixel centre into a colour and a coverage, mostly through a signed distance to the outline.
 * Covered pixels go to blend(), which lays them over what is already there, so the order of calls
 * is the order of layers. Text skips shade() and stamps glyph alpha through blend(). The text
 * switch and the font are shared by all painters, and text draws nothing until it is switched on.
 */
#include "content/art/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace content::art {

namespace {
bool gTextOn = false;
std::unique_ptr<eng::ui::TextRenderer> gFont;
// Set before the font is opened, so a failed attempt is not repeated on every text call. The first
// call with text on therefore decides for the rest of the run, and needs a current engine to get a
// font.
bool gFontTried = false;

eng::ui::TextRenderer* font() {
  if (!gTextOn) return nullptr;
  if (!gFontTried) {
    gFontTried = true;
    // The interface's own font setting: a browser has no system fonts, only the one packaged file.
    if (eng::Engine* e = eng::Engine::current()) {
      const auto* ui = e->system<eng::ui::UiSystem>();
      gFont = eng::ui::TextRenderer::open(ui ? ui->fontSetting() : std::string(), e->log(), 64);
    }
  }
  return gFont.get();
}

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Signed distance to a rounded box centred at c with half size h and corner radius r.
float roundBoxDistance(eng::Vec2 p, eng::Vec2 c, eng::Vec2 h, float r) {
  // Folding by abs() lets one corner stand for all four. With h = (10, 5), r = 2 and p 12 to the
  // right of c, q is (4, -3) and the result is 4 + 0 - 2 = 2 outside; at the centre q is (-8, -3),
  // giving -5.
  const eng::Vec2 q = glm::abs(p - c) - h + eng::Vec2(r);
  return glm::length(glm::max(q, eng::Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
}  // namespace

void Painter::enableText(bool on) { gTextOn = on; }
bool Painter::textEnabled() { return gTextOn; }

Painter::Painter(int width, int height, eng::Color clear) : w_(width), h_(height), px_(width * height * 4) {
  fill(clear);
}

// Overwrites every pixel, alpha included, instead of blending, so a transparent colour clears the
// canvas.
void Painter::fill(eng::Color c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r, px_[i + 1] = c.g, px_[i + 2] = c.b, px_[i + 3] = c.a;
  }
}

void Painter::blend(int x, int y, eng::Color c, float coverage) {
  // text() passes positions that may lie off the canvas, so clipping has to happen here as well as
  // in shade().
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  // Source-over with colours not premultiplied by alpha, hence the division by outA. Half-covered
  // red over a clear pixel stays full red with alpha 0.5; over an opaque pixel it becomes an even
  // mix with alpha 1.
  const float outA = a + p[3] * (1 - a);
  if (outA <= 0) return;
  p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
  p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
  p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
  p[3] = outA;
}

template <class F>
void Painter::shade(float x0, float y0, float x1, float y1, F f) {
  // The box is widened by at least a pixel because the soft rim reaches half a pixel past the
  // outline, then cut to the canvas. A shape wholly outside leaves an empty range.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1),
            iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)) + 1),
            iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      eng::Color c;
      // Sampling at pixel centres keeps edges on whole coordinates sharp: for an edge at x = 10,
      // the centre 10.5 is 0.5 inside and gets full coverage, while 9.5 is 0.5 outside and gets
      // none.
      const float cov = f(eng::Vec2(x + 0.5f, y + 0.5f), c);
      if (cov > 0) blend(x, y, c, cov);
    }
}

void Painter::rect(float x, float y, float w, float h, eng::Color c) { roundRect(x, y, w, h, 0, c); }

void Painter::roundRect(float x, float y, float w, float h, float radius, eng::Color c) {
  const eng::Vec2 centre(x + w / 2, y + h / 2), half(w / 2, h / 2);
  // Capping the radius at half the shorter side turns an oversized one into fully rounded ends.
  const float r = std::min({radius, w / 2, h / 2});
  shade(x, y, x + w, y + h, [&](eng::Vec2 p, eng::Color& out) {
    out = c;
    return 1 - smoothstep(-0.5f, 0.5f, roundBoxDistance(p, centre, half, r));
  });
}

void Painter::roundRectGradient(float x, float y, float w, float h, float radius, eng::Color top, eng::Color bottom) {
  const eng::Vec2 centre(x + w / 2, y + h / 2), half(w / 2, h / 2);
  const float r = std::min({radius, w / 2, h / 2});
  shade(x, y, x + w, y + h, [&](eng::Vec2 p, eng::Color& out) {
    // Runs over the shape's own height, not the canvas; the floor of 1 avoids dividing by a zero
    // height.
    const float t = std::clamp((p.y - y) / std::max(1.0f, h), 0.0f, 1.0f);
    out = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
           top.a + (bottom.a - top.a) * t};
    return 1 - smoothstep(-0.5f, 0.5f, roundBoxDistance(p, centre, half, r));
  });
}

void Painter::circle(float cx, float cy, float r, eng::Color c) {
  shade(cx - r, cy - r, cx + r, cy + r, [&](eng::Vec2 p, eng::Color& out) {
    out = c;
    return 1 - smoothstep(-0.5f, 0.5f, glm::length(p - eng::Vec2(cx, cy)) - r);
  });
}

// r is the middle of the stroke and t its full thickness: r = 10 and t = 4 paint from 8 to 12.
void Painter::ring(float cx, float cy, float r, float t, eng::Color c) {
  shade(cx - r - t, cy - r - t, cx + r + t, cy + r + t, [&](eng::Vec2 p, eng::Color& out) {
    out = c;
    return 1 - smoothstep(-0.5f, 0.5f, std::abs(glm::length(p - eng::Vec2(cx, cy)) - r) - t / 2);
  });
}

// The outline closes itself, as j starts at the last point. Fewer than three points paint nothing,
// and areas that the outline encloses twice become holes by the even-odd rule.
void Painter::polygon(const std::vector<eng::Vec2>& pts, eng::Color c) {
  if (pts.size() < 3) return;
  eng::Vec2 lo = pts[0], hi = pts[0];
  for (auto p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
  shade(lo.x, lo.y, hi.x, hi.y, [&](eng::Vec2 p, eng::Color& out) {
    out = c;
    // Even-odd inside test plus the distance to the nearest edge for a soft rim.
    bool inside = false;
    float d = 1e9f;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const eng::Vec2 a = pts[j], b = pts[i];
      // The first test passes only if the edge crosses the pixel's row, which also rules out
      // horizontal edges and so a division by zero.
      if (((b.y > p.y) != (a.y > p.y)) && (p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)) inside = !inside;
      const eng::Vec2 ab = b - a;
      // Clamping keeps the nearest point on the segment. For two equal points in a row the 1e-6
      // floor gives t = 0, so the distance is simply to that point.
      const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
      d = std::min(d, glm::length(p - (a + ab * t)));
    }
    const float sd = inside ? -d : d;
    return 1 - smoothstep(-0.5f, 0.5f, sd);
  });
}

// Distance to a segment gives round ends, and equal end points give a dot of diameter t.
void Painter::line(eng::Vec2 a, eng::Vec2 b, float t, eng::Color c) {
  const eng::Vec2 lo = glm::min(a, b) - eng::Vec2(t), hi = glm::max(a, b) + eng::Vec2(t);
  shade(lo.x, lo.y, hi.x, hi.y, [&](eng::Vec2 p, eng::Color& out) {
    out = c;
    const eng::Vec2 ab = b - a;
    const float u = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
    return 1 - smoothstep(-0.5f, 0.5f, glm::length(p - (a + ab * u)) - t / 2);
  });
}

void Painter::star(float cx, float cy, float outer, float inner, eng::Color c) {
  std::vector<eng::Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, which is up because y grows downwards, and steps by 36 degrees. Even
    // steps use the outer radius and odd ones the inner, making five points.
    const float a = -glm::half_pi<float>() + i * glm::pi<float>() / 5;
    const float r = i % 2 ? inner : outer;
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  polygon(pts, c);
}

void Painter::text(const std::string& s, float cx, float cy, int size, eng::Color c, bool bold, eng::Color outline) {
  eng::ui::TextRenderer* f = font();
  if (!f || s.empty()) return;
  const eng::ui::RenderedText* r =
      f->render(s, size, bold ? eng::ui::FontStyle::Bold : eng::ui::FontStyle::Normal, eng::ui::TextAlignment::Center);
  if (!r || !r->texture) return;
  const auto& glyphs = r->texture->pixels();
  const int tw = r->texture->width(), th = r->texture->height();
  // Rounding to whole pixels copies each glyph pixel onto exactly one canvas pixel, so letters are
  // not blurred.
  const int x0 = static_cast<int>(std::round(cx - tw / 2.0f)), y0 = static_cast<int>(std::round(cy - th / 2.0f));
  auto stamp = [&](int dx, int dy, eng::Color col) {
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) {
        // Only the glyph's alpha is used, so one rendering serves both the outline and the fill
        // colour.
        const float a = glyphs[(static_cast<size_t>(y) * tw + x) * 4 + 3] / 255.0f;
        if (a > 0) blend(x0 + x + dx, y0 + y + dy, col, a);
      }
  };
  if (outline.a > 0) {
    // The outline is the text stamped at every offset within o pixels: size 28 gives o = 2 and 24
    // stamps. The fill comes last so that it covers them.
    const int o = std::max(1, size / 14);
    for (int dy = -o; dy <= o; ++dy)
      for (int dx = -o; dx <= o; ++dx)
        if (dx || dy) stamp(dx, dy, outline);
  }
  stamp(0, 0, c);
}

void Painter::textLines(const std::vector<std::string>& lines, float cx, float cy, int size, eng::Color c, bool bold,
                        eng::Color outline) {
  const float step = size * 1.25f;
  // Centres the block on cy: three lines of size 20 are 25 apart, at cy - 25, cy and cy + 25. An
  // empty string still takes up its row.
  float y = cy - step * (static_cast<float>(lines.size()) - 1) / 2;
  for (const auto& l : lines) {
    text(l, cx, y, size, c, bold, outline);
    y += step;
  }
}

std::vector<uint8_t> Painter::rgba8() const {
  std::vector<uint8_t> bytes(px_.size());
  for (size_t i = 0; i < px_.size(); ++i)
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative
    bytes[i] = static_cast<uint8_t>(std::clamp(px_[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  return bytes;
}

// The texture gets its own copy of the pixels, so painting on afterwards does not change it.
eng::TexturePtr Painter::texture(std::string name) const {
  return std::make_shared<eng::Texture>(w_, h_, rgba8(), std::move(name));
}

}  // namespace content::art
