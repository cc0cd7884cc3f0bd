/*
 * Paints the interface's images on small canvases and hands them out as shared textures. The image
 * functions build a key from their arguments and pass it with a painting lambda to cached(), which
 * looks in the process's own map, then among the kept art, and paints only when both fail. The
 * lambdas layer shapes from back to front, typically a shifted shadow, a light rim and a coloured
 * face, and drawIcon() adds a symbol on top. The frame functions also return border widths that
 * have to cover the rounded corners, so a frame's drawing and its borders must change together.
 */
#include "content/art/UiArt.h"

#include <cmath>
#include <map>

#include "content/art/ArtCache.h"
#include "content/art/Painter.h"

using eng::Color;
using eng::TexturePtr;
using eng::Vec2;

namespace content::art {

namespace {

// Unpacks 0xRRGGBB into three 0..255 channels: 0x3aa84a gives 58, 168, 74. Bits above the lowest
// 24 are masked off, so opacity comes from `a` alone.
Color rgb(uint32_t v, float a = 1) {
  return Color::rgb(static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255), a);
}
// Scales the colour channels and keeps alpha, so a translucent colour stays as translucent.
// Nothing is clamped here: k below 1 darkens, and k above 1 can push a channel past 1.
Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Blends all four channels, alpha included: t = 0 gives a, t = 1 gives b. Mixing an opaque colour
// with kWhite therefore stays opaque.
Color mixc(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
const Color kWhite{1, 1, 1, 1};
const Color kInk{0.12f, 0.12f, 0.16f, 1};
const Color kRim{0, 0, 0, 0.55f};

// Cached by a key: images are painted once per process, and once for all while a cache file is
// in use (ArtCache.h). A key names everything its picture depends on.
template <class F>
TexturePtr cached(const std::string& key, F paint) {
  // A static inside a template exists once per F, and every lambda has its own type, so each
  // calling function gets a separate map. keptArt() and keepArt() see nothing but the key, though,
  // so keys must still differ between functions; the word at the front of each key sees to that.
  static std::map<std::string, TexturePtr> cache;
  // The suffix keeps pictures painted with glyphs apart from those painted without, so star(96) is
  // "star96#t" or "star96#n". Without it, a badge painted before text was enabled would go on
  // being served with its number missing.
  const std::string full = key + (Painter::textEnabled() ? "#t" : "#n");
  // A reference into the map, so the assignments below fill the entry itself. If painting yields
  // null the entry stays empty and the next call tries again.
  TexturePtr& t = cache[full];
  if (t) return t;
  t = keptArt(full);
  if (!t) {
    t = paint();
    if (t) keepArt(full, *t);
  }
  return t;
}

// A glossy pill or disc with a darker rim, the base of every button.
void glossy(Painter& p, float x, float y, float w, float h, float r, Color base) {
  // The dark layer ends at y + h and the face drawn over it at y + h - 6, which leaves a 6 pixel
  // lip along the bottom. The order matters: drawn later, this layer would cover the face.
  p.roundRect(x, y + 3, w, h - 3, r, shade(base, 0.55f));
  p.roundRectGradient(x, y, w, h - 6, r, mixc(base, kWhite, 0.3f), shade(base, 0.9f));
  // The highlight starts r / 2 in from the left and is r narrower than the pill, so it is centred.
  // It covers the top 35% of the face's height, less its 4 pixel offset.
  p.roundRect(x + r * 0.5f, y + 4, w - r, (h - 6) * 0.35f, r * 0.6f, Color{1, 1, 1, 0.18f});
}

// Declared ahead of its definition because drawIcon() needs the button's ground colour for one
// icon.
Color iconColour(Icon icon);

// Draws onto whatever p already holds, centred on (cx, cy), with every offset and thickness a
// fraction of s so that one drawing serves all sizes. Later shapes cover earlier ones. The switch
// has no default: a new Icon without a case here draws nothing, while iconColour() would still
// give it the default blue.
void drawIcon(Painter& p, Icon icon, float cx, float cy, float s, Color c) {
  switch (icon) {
    case Icon::Pause:
      // The bars run from -0.32 to -0.10 and from 0.10 to 0.32 of s, so the gap between them is
      // centred on cx.
      p.roundRect(cx - s * 0.32f, cy - s * 0.35f, s * 0.22f, s * 0.7f, s * 0.05f, c);
      p.roundRect(cx + s * 0.1f, cy - s * 0.35f, s * 0.22f, s * 0.7f, s * 0.05f, c);
      break;
    case Icon::Camera:
      p.roundRect(cx - s * 0.42f, cy - s * 0.22f, s * 0.84f, s * 0.52f, s * 0.08f, c);
      p.rect(cx - s * 0.15f, cy - s * 0.33f, s * 0.3f, s * 0.14f, c);
      // The body spans -0.22 to 0.30 of s vertically, so its middle is at 0.04, where the lens
      // sits. The dark disc has a fixed colour and the smaller one in c goes over it, leaving a
      // dark ring.
      p.circle(cx, cy + s * 0.04f, s * 0.17f, Color{0.2f, 0.3f, 0.45f, 1});
      p.circle(cx, cy + s * 0.04f, s * 0.09f, c);
      break;
    case Icon::Close:
      p.line({cx - s * 0.3f, cy - s * 0.3f}, {cx + s * 0.3f, cy + s * 0.3f}, s * 0.16f, c);
      p.line({cx + s * 0.3f, cy - s * 0.3f}, {cx - s * 0.3f, cy + s * 0.3f}, s * 0.16f, c);
      break;
    case Icon::SoundOn:
    case Icon::SoundOff:
      // Both sound icons share this speaker. The box ends at -0.20 of s and the cone starts at
      // -0.22, an overlap that keeps a soft-edged seam from showing between them.
      p.rect(cx - s * 0.38f, cy - s * 0.12f, s * 0.18f, s * 0.24f, c);
      p.polygon({{cx - s * 0.22f, cy - s * 0.12f},
                 {cx + s * 0.05f, cy - s * 0.35f},
                 {cx + s * 0.05f, cy + s * 0.35f},
                 {cx - s * 0.22f, cy + s * 0.12f}},
                c);
      if (icon == Icon::SoundOn) {
        p.ring(cx + s * 0.08f, cy, s * 0.2f, s * 0.06f, c);
        p.ring(cx + s * 0.08f, cy, s * 0.33f, s * 0.06f, c);
        p.rect(cx - s * 0.2f, cy - s * 0.45f, s * 0.26f, s * 0.9f, Color{0, 0, 0, 0});
      } else {
        // The cross has its own red instead of c, so the muted state differs from the other icon
        // in colour as well as in shape.
        p.line({cx + s * 0.12f, cy - s * 0.16f}, {cx + s * 0.4f, cy + s * 0.16f}, s * 0.09f,
               Color{0.9f, 0.2f, 0.2f, 1});
        p.line({cx + s * 0.4f, cy - s * 0.16f}, {cx + s * 0.12f, cy + s * 0.16f}, s * 0.09f,
               Color{0.9f, 0.2f, 0.2f, 1});
      }
      break;
    case Icon::ArrowDown:
      p.polygon({{cx - s * 0.35f, cy - s * 0.15f}, {cx + s * 0.35f, cy - s * 0.15f}, {cx, cy + s * 0.25f}}, c);
      break;
    case Icon::ArrowUp:
      p.polygon({{cx - s * 0.35f, cy + s * 0.15f}, {cx + s * 0.35f, cy + s * 0.15f}, {cx, cy - s * 0.25f}}, c);
      break;
    case Icon::Jump:
      p.polygon({{cx, cy - s * 0.38f},
                 {cx + s * 0.32f, cy},
                 {cx + s * 0.12f, cy},
                 {cx + s * 0.12f, cy + s * 0.3f},
                 {cx - s * 0.12f, cy + s * 0.3f},
                 {cx - s * 0.12f, cy},
                 {cx - s * 0.32f, cy}},
                c);
      break;
    case Icon::LeaveVehicle:
      p.roundRect(cx - s * 0.3f, cy - s * 0.3f, s * 0.34f, s * 0.6f, s * 0.05f, c);
      p.polygon({{cx + s * 0.4f, cy}, {cx + s * 0.12f, cy - s * 0.24f}, {cx + s * 0.12f, cy + s * 0.24f}}, c);
      // The shaft runs from -0.02 to 0.16 of s, overlapping both the door, which ends at 0.04, and
      // the arrowhead, which starts at 0.12, so the three read as one shape.
      p.rect(cx - s * 0.02f, cy - s * 0.07f, s * 0.18f, s * 0.14f, c);
      break;
    case Icon::Car:
      p.roundRect(cx - s * 0.4f, cy - s * 0.05f, s * 0.8f, s * 0.25f, s * 0.06f, c);
      p.polygon({{cx - s * 0.25f, cy - s * 0.05f},
                 {cx - s * 0.15f, cy - s * 0.25f},
                 {cx + s * 0.18f, cy - s * 0.25f},
                 {cx + s * 0.28f, cy - s * 0.05f}},
                c);
      // The wheels use kInk whatever c is and come last, so they stay visible against a body drawn
      // in c.
      p.circle(cx - s * 0.22f, cy + s * 0.22f, s * 0.1f, kInk);
      p.circle(cx + s * 0.22f, cy + s * 0.22f, s * 0.1f, kInk);
      break;
    case Icon::Bike:
      p.ring(cx - s * 0.22f, cy + s * 0.1f, s * 0.16f, s * 0.06f, c);
      p.ring(cx + s * 0.22f, cy + s * 0.1f, s * 0.16f, s * 0.06f, c);
      p.line({cx - s * 0.22f, cy + s * 0.1f}, {cx, cy - s * 0.15f}, s * 0.06f, c);
      p.line({cx, cy - s * 0.15f}, {cx + s * 0.22f, cy + s * 0.1f}, s * 0.06f, c);
      break;
    case Icon::Trophy:
      p.roundRect(cx - s * 0.25f, cy - s * 0.32f, s * 0.5f, s * 0.35f, s * 0.15f, c);
      p.ring(cx - s * 0.26f, cy - s * 0.18f, s * 0.1f, s * 0.05f, c);
      p.ring(cx + s * 0.26f, cy - s * 0.18f, s * 0.1f, s * 0.05f, c);
      p.rect(cx - s * 0.05f, cy, s * 0.1f, s * 0.18f, c);
      p.roundRect(cx - s * 0.2f, cy + s * 0.17f, s * 0.4f, s * 0.12f, s * 0.03f, c);
      break;
    case Icon::MoreGames:
      // Tiles are 0.26 of s wide at a pitch of 0.34, leaving gaps of 0.08. The second column ends
      // at -0.30 + 0.34 + 0.26 = 0.30, so the grid is centred.
      for (int i = 0; i < 4; ++i)
        // NOLINTNEXTLINE(bugprone-integer-division): i / 2 is the row of a 2 x 2 grid
        p.roundRect(cx - s * 0.3f + (i % 2) * s * 0.34f, cy - s * 0.3f + (i / 2) * s * 0.34f, s * 0.26f, s * 0.26f,
                    s * 0.05f, c);
      break;
    case Icon::Facebook: {
      // A bold lower-case f: a stem with a rounded hook to the right and a crossbar.
      p.rect(cx - s * 0.1f, cy - s * 0.22f, s * 0.17f, s * 0.62f, c);
      p.roundRect(cx - s * 0.1f, cy - s * 0.4f, s * 0.36f, s * 0.15f, s * 0.075f, c);
      // Overlaps the stem and the hook to round off the outer corner where they meet; the stem
      // alone starts lower, at -0.22 of s.
      p.roundRect(cx - s * 0.1f, cy - s * 0.4f, s * 0.2f, s * 0.3f, s * 0.1f, c);
      p.rect(cx - s * 0.24f, cy - s * 0.08f, s * 0.44f, s * 0.14f, c);
      break;
    }
    case Icon::Twitter: {
      // A small bird: body, head, beak, tail and a raised wing.
      p.circle(cx + s * 0.02f, cy + s * 0.06f, s * 0.2f, c);
      p.circle(cx + s * 0.17f, cy - s * 0.12f, s * 0.12f, c);
      p.polygon({{cx + s * 0.26f, cy - s * 0.17f}, {cx + s * 0.4f, cy - s * 0.2f}, {cx + s * 0.28f, cy - s * 0.08f}},
                c);
      p.polygon({{cx - s * 0.14f, cy + s * 0.12f}, {cx - s * 0.42f, cy - s * 0.02f}, {cx - s * 0.1f, cy - s * 0.06f}},
                c);
      p.polygon({{cx - s * 0.08f, cy}, {cx - s * 0.3f, cy - s * 0.3f}, {cx + s * 0.06f, cy - s * 0.06f}}, c);
      break;
    }
    case Icon::Messenger: {
      // A round speech bubble with a tail at the lower left and a lightning zigzag across it.
      p.circle(cx, cy - s * 0.03f, s * 0.34f, c);
      p.polygon({{cx - s * 0.26f, cy + s * 0.12f}, {cx - s * 0.3f, cy + s * 0.38f}, {cx - s * 0.04f, cy + s * 0.28f}},
                c);
      // The zigzag takes the colour of the disc that iconButton() paints behind the icon, so it
      // looks cut out of the bubble. On a ground of another colour it would show as a coloured
      // shape.
      const Color bolt = iconColour(icon);
      p.polygon({{cx - s * 0.22f, cy + s * 0.1f},
                 {cx - s * 0.06f, cy - s * 0.1f},
                 {cx + s * 0.03f, cy - s * 0.01f},
                 {cx + s * 0.22f, cy - s * 0.14f},
                 {cx + s * 0.06f, cy + s * 0.07f},
                 {cx - s * 0.03f, cy - s * 0.02f}},
                bolt);
      break;
    }
    case Icon::WhatsApp: {
      // A speech-bubble ring with a tail, a telephone handset inside.
      p.ring(cx, cy - s * 0.02f, s * 0.3f, s * 0.07f, c);
      p.polygon({{cx - s * 0.22f, cy + s * 0.16f}, {cx - s * 0.36f, cy + s * 0.38f}, {cx - s * 0.06f, cy + s * 0.28f}},
                c);
      // The handset is a thin diagonal bar; the two discs at its ends form the earpiece and the
      // mouthpiece.
      p.line({cx - s * 0.1f, cy - s * 0.12f}, {cx + s * 0.1f, cy + s * 0.08f}, s * 0.05f, c);
      p.circle(cx - s * 0.11f, cy - s * 0.13f, s * 0.07f, c);
      p.circle(cx + s * 0.11f, cy + s * 0.09f, s * 0.07f, c);
      break;
    }
  }
}

// The ground colour of an icon's button. Pause, camera, sound, arrow and grid icons share the
// default blue, and so does any Icon added without a case of its own.
Color iconColour(Icon icon) {
  switch (icon) {
    case Icon::Close:
      return rgb(0xd9433b);
    case Icon::Jump:
      return rgb(0xf29b1d);
    case Icon::LeaveVehicle:
      return rgb(0x8a5cc7);
    case Icon::Car:
    case Icon::Bike:
      return rgb(0x2a9fd6);
    case Icon::Trophy:
      return rgb(0xe3b31b);
    case Icon::Facebook:
      return rgb(0x3b5998);
    case Icon::Twitter:
      return rgb(0x1da1f2);
    case Icon::Messenger:
      return rgb(0x0084ff);
    case Icon::WhatsApp:
      return rgb(0x25d366);
    default:
      return rgb(0x3a7bd5);
  }
}

}  // namespace

// Alpha is part of the key because it is baked into the pixels: the same colour at two opacities
// makes two textures. The canvas is simply cleared to the colour, with no shape drawn.
TexturePtr solid(uint32_t v, float alpha) {
  return cached("solid" + std::to_string(v) + "/" + std::to_string(alpha), [&] {
    Painter p(4, 4, rgb(v, alpha));
    return p.texture("Solid");
  });
}

TexturePtr black() { return solid(0x000000); }
TexturePtr white() { return solid(0xffffff); }

// The corner radius is 84 * 0.42 = 35.28 and the pill starts 2 pixels in, so the curves end near
// 37.3, inside the 40 texel borders. The 16 columns left between the borders are what stretches; a
// larger radius would smear the ends.
Frame buttonFrame(uint32_t colour) {
  // The button art's own proportions at 88 texels tall: the pill's ends are the side borders.
  const TexturePtr t = cached("ButtonFrame" + std::to_string(colour), [&] {
    const int w = 96, h = 88;
    Painter p(w, h);
    glossy(p, 2, 2, w - 4.0f, h - 4.0f, (h - 4) * 0.42f, rgb(colour));
    return p.texture("ButtonFrame");
  });
  return {t, {40, 40, 40, 40}};
}

// The white rim ends at y = 122 and the face at 116, so the rim is 6 pixels wide on all four
// sides, with 6 more of shadow showing below. The 40 texel borders clear the 26 pixel corners and
// leave a 48 x 48 middle to stretch.
Frame panelFrame(uint32_t colour) {
  const TexturePtr t = cached("PanelFrame" + std::to_string(colour), [&] {
    const int w = 128, h = 128;
    Painter p(w, h);
    const Color base = rgb(colour);
    p.roundRect(0, 4, w, h - 4.0f, 26, Color{0, 0, 0, 0.35f});
    p.roundRect(0, 0, w, h - 6.0f, 26, kWhite);
    p.roundRectGradient(6, 6, w - 12.0f, h - 18.0f, 22, mixc(base, kWhite, 0.15f), shade(base, 0.8f));
    return p.texture("PanelFrame");
  });
  return {t, {40, 40, 40, 40}};
}

// Built like panelFrame() with an 8 pixel rim and 30 pixel corners, hence the wider 44 texel
// borders. It takes no colour, so the fixed key is enough.
Frame levelFailFrame() {
  const TexturePtr t = cached("LEVELFAIL", [&] {
    const int w = 128, h = 128;
    Painter p(w, h);
    p.roundRect(0, 6, w, h - 6.0f, 30, Color{0, 0, 0, 0.4f});
    p.roundRect(0, 0, w, h - 8.0f, 30, kWhite);
    p.roundRectGradient(8, 8, w - 16.0f, h - 24.0f, 26, rgb(0x6b2d2d), rgb(0x2d1414));
    return p.texture("LEVELFAIL");
  });
  return {t, {44, 44, 44, 44}};
}

// The outer radius is 64 * 0.45 = 28.8, just inside the 31 texel borders, which leave 18 columns
// to stretch. Rim and face are slightly translucent, so a little of what lies behind shows
// through.
Frame plateFrame(uint32_t colour) {
  const TexturePtr t = cached("PlateFrame" + std::to_string(colour), [&] {
    const int w = 80, h = 64;
    Painter p(w, h);
    p.roundRect(0, 3, w, h - 3.0f, h * 0.45f, Color{0, 0, 0, 0.35f});
    p.roundRect(0, 0, w, h - 4.0f, h * 0.45f, Color{1, 1, 1, 0.9f});
    p.roundRect(4, 4, w - 8.0f, h - 12.0f, h * 0.4f, rgb(colour, 0.92f));
    return p.texture("PlateFrame");
  });
  return {t, {31, 31, 31, 31}};
}

Frame bannerFrame(uint32_t colour) {
  const TexturePtr t = cached("BannerFrame" + std::to_string(colour), [&] {
    // The folded ends are the side borders; the ribbon's face stretches between them.
    const int w = 160, h = 96;
    Painter p(w, h);
    const Color c = rgb(colour);
    // The tail width equals the left and right borders, so the notched ends keep their shape while
    // the 32 columns between them stretch. Changing one means changing the other.
    const float tail = 64;
    p.polygon({{0, h * 0.2f}, {tail * 0.5f, h * 0.5f}, {0, h * 0.8f}, {tail, h * 0.8f}, {tail, h * 0.2f}},
              shade(c, 0.7f));
    p.polygon({{w * 1.0f, h * 0.2f},
               {w - tail * 0.5f, h * 0.5f},
               {w * 1.0f, h * 0.8f},
               {w - tail, h * 0.8f},
               {w - tail, h * 0.2f}},
              shade(c, 0.7f));
    // Drawn after both tails, from x = 35.2 to 124.8, so it overlaps each tail's inner part and
    // the ribbon seems to fold behind it. Its 16 pixel corners end at 51.2, still inside the 64
    // texel side borders.
    p.roundRectGradient(tail * 0.55f, 4, w - tail * 1.1f, h - 14.0f, 16, mixc(c, kWhite, 0.25f), shade(c, 0.85f));
    return p.texture("BannerFrame");
  });
  return {t, {64, 32, 64, 32}};
}

// The 30 pixel corners fit within the 32 texel borders, and the 8 columns between them stretch.
// With a single flat colour, no gradient or rim can distort.
Frame bandFrame(uint32_t colour) {
  const TexturePtr t = cached("BandFrame" + std::to_string(colour), [&] {
    const int w = 72, h = 64;
    Painter p(w, h);
    p.roundRect(0, 0, w, h, 30, rgb(colour));
    return p.texture("BandFrame");
  });
  return {t, {32, 32, 32, 32}};
}

// Theme 0 paints the village and every other value the city, each number under its own key.
// Positions are mostly fractions of the canvas while small details are in pixels, and the shapes
// are painted from the far background forwards.
TexturePtr worldPicture(int theme) {
  return cached("world" + std::to_string(theme), [&] {
    const int w = 372, h = 150;  // the card's picture window, in its proportions
    Painter p(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float r = 18;
    if (theme == 0) {
      // The village: a summer sky, rolling fields, a farmhouse, trees, a fence and a sheep.
      p.roundRectGradient(0, 0, W, H, r, rgb(0x7ec8f0), rgb(0xd8f0ff));
      p.circle(W * 0.82f, H * 0.22f, 20, rgb(0xfff3a0));
      p.circle(W * 0.2f, H * 0.95f, W * 0.55f, rgb(0x6fbf4a));
      p.circle(W * 0.85f, H * 1.05f, W * 0.5f, rgb(0x5aa83c));
      p.roundRect(0, H * 0.72f, W, H * 0.28f, 0, rgb(0x4e9a34));
      p.polygon({{W * 0.42f, H * 0.92f}, {W * 0.58f, H * 0.92f}, {W * 0.66f, H}, {W * 0.34f, H}}, rgb(0xc9a46a));
      // The farmhouse.
      p.rect(W * 0.36f, H * 0.46f, W * 0.22f, H * 0.3f, rgb(0xf3e2b8));
      p.polygon({{W * 0.33f, H * 0.48f}, {W * 0.47f, H * 0.3f}, {W * 0.61f, H * 0.48f}}, rgb(0xc0392b));
      p.rect(W * 0.45f, H * 0.6f, W * 0.04f, H * 0.16f, rgb(0x7a4a26));
      p.rect(W * 0.39f, H * 0.54f, W * 0.04f, H * 0.07f, rgb(0x8fd3ff));
      p.rect(W * 0.52f, H * 0.54f, W * 0.04f, H * 0.07f, rgb(0x8fd3ff));
      // Trees.
      for (float x : {0.12f, 0.22f, 0.74f, 0.86f}) {
        // The trunk is 8 wide and centred on the tree's x. The crown is drawn after it and hides
        // its top end.
        p.rect(W * x - 4, H * 0.58f, 8, H * 0.18f, rgb(0x7a4a26));
        p.circle(W * x, H * 0.52f, 24, rgb(0x2f8a3a));
        p.circle(W * x + 8, H * 0.47f, 15, rgb(0x45a84a));
      }
      // A fence along the field.
      for (int i = 0; i < 12; ++i) p.rect(W * 0.02f + i * 14.0f, H * 0.76f, 5, H * 0.1f, rgb(0xf5f0e6));
      // The rail ends flush with the last post: that post starts 11 * 14 = 154 pixels along and is
      // 5 wide, which makes 159, the same as 12 * 14 - 9.
      p.rect(W * 0.02f, H * 0.79f, 12 * 14.0f - 9, 4, rgb(0xf5f0e6));
      // A sheep.
      p.circle(W * 0.7f, H * 0.86f, 13, kWhite);
      p.circle(W * 0.66f, H * 0.84f, 11, kWhite);
      p.circle(W * 0.75f, H * 0.84f, 7, rgb(0x333333));
    } else {
      // The city: a dusk sky, a skyline with lit windows, a street with a car and a lamp.
      p.roundRectGradient(0, 0, W, H, r, rgb(0x3d5a8a), rgb(0xf2a66a));
      const struct {
        float x, w, h;
        uint32_t c;
      } towers[] = {{0.02f, 0.12f, 0.55f, 0x4a5568}, {0.15f, 0.1f, 0.7f, 0x2d3748},   {0.26f, 0.14f, 0.45f, 0x566176},
                    {0.41f, 0.09f, 0.8f, 0x394150},  {0.51f, 0.15f, 0.58f, 0x4a5568}, {0.67f, 0.1f, 0.68f, 0x2d3748},
                    {0.78f, 0.2f, 0.5f, 0x566176}};
      for (const auto& t : towers) {
        // Towers stand on the street line at 0.78 H and rise by 0.85 of their listed height: one
        // of 0.8 starts at 0.10 H, which is y = 15.
        const float x = W * t.x, top = H * (0.78f - t.h * 0.85f), tw = W * t.w;
        p.rect(x, top, tw, H * 0.78f - top, rgb(t.c));
        // Which windows are dark follows from their position, not from chance, so the picture is
        // the same every time. A step right adds 77 to the sum and a step down 42, both 2 modulo
        // 5, so about every fifth window in a row is dark and the gaps run diagonally. The lowest
        // row may reach past the tower's foot, where the street painted next covers it.
        for (float wy = top + 8; wy < H * 0.74f; wy += 14)
          for (float wx = x + 5; wx < x + tw - 8; wx += 11)
            if (static_cast<int>(wx * 7 + wy * 3) % 5 != 0) p.rect(wx, wy, 5, 7, rgb(0xffe39a, 0.9f));
      }
      p.rect(0, H * 0.78f, W, H * 0.22f, rgb(0x3b3f46));
      // Eight dashes at a pitch of W / 8 = 46.5, each half that long; the last ends at 358.75,
      // inside the 372 pixel width.
      for (int i = 0; i < 8; ++i) p.rect(i * W / 8 + 10, H * 0.88f, W / 16, 4, rgb(0xf2f2f2));
      p.rect(0, H * 0.76f, W, 5, rgb(0xb8b8b8));
      // A car and a street lamp.
      p.roundRect(W * 0.2f, H * 0.8f, W * 0.2f, H * 0.08f, 6, rgb(0xd9433b));
      p.roundRect(W * 0.24f, H * 0.74f, W * 0.11f, H * 0.08f, 6, rgb(0xd9433b));
      p.rect(W * 0.255f, H * 0.755f, W * 0.08f, H * 0.045f, rgb(0x9fd8ff));
      p.circle(W * 0.25f, H * 0.89f, 7, rgb(0x111111));
      p.circle(W * 0.36f, H * 0.89f, 7, rgb(0x111111));
      p.rect(W * 0.72f, H * 0.42f, 4, H * 0.4f, rgb(0x222831));
      p.circle(W * 0.725f, H * 0.41f, 8, rgb(0xfff3a0));
      p.circle(W * 0.725f, H * 0.41f, 16, Color{1, 0.95f, 0.6f, 0.25f});
    }
    return p.texture("World " + std::to_string(theme));
  });
}

// n counts from 1: the tables are read at (n - 1) % 10, so 1 takes the first entry, 10 the last
// and 11 the first again; n below 1 would index before the tables. badge() holds the same two
// tables, so edit both together or the list's disc and the large badge for one n will differ.
TexturePtr badgeDisc(int n, bool unlocked) {
  return cached("disc" + std::to_string(n) + (unlocked ? "u" : "l"), [&] {
    static const uint32_t colours[10] = {0xcd7f32, 0xc0c0c0, 0x2a9fd6, 0xe0584f, 0x9b6b3d,
                                         0xf2c12e, 0x2ecc71, 0xe67e22, 0x9b59b6, 0x34495e};
    static const Icon icons[10] = {Icon::Trophy, Icon::Trophy, Icon::Car, Icon::MoreGames,    Icon::MoreGames,
                                   Icon::Jump,   Icon::Camera, Icon::Car, Icon::LeaveVehicle, Icon::ArrowUp};
    const int size = 96;
    Painter p(size, size);
    const Color c = unlocked ? rgb(colours[(n - 1) % 10]) : rgb(0x5d6470);
    p.circle(48, 50, 45, Color{0, 0, 0, 0.35f});
    p.circle(48, 48, 45, unlocked ? rgb(0xffd633) : rgb(0x8a919c));
    p.circle(48, 48, 38, c);
    drawIcon(p, icons[(n - 1) % 10], 48, 46, 44, unlocked ? kWhite : rgb(0x9aa1ab));
    if (!unlocked) {
      // A padlock over the icon.
      p.ring(48, 52, 11, 5, rgb(0xe6e6e6));
      p.roundRect(34, 56, 28, 22, 4, rgb(0xe6e6e6));
      p.circle(48, 65, 3.5f, rgb(0x5d6470));
    }
    return p.texture(std::string("Badge disc ") + (unlocked ? "" : "locked ") + std::to_string(n));
  });
}

// The key holds the enumerator's number, so reordering Icon changes which key an icon gets. At
// size 90 the radii are 43, 42 and 38: a 4 pixel white rim, and a shadow shifted 2 down whose
// lowest point, 45 + 2 + 43 = 90, just reaches the edge. The size must exceed 14, or the coloured
// disc has no radius left.
TexturePtr iconButton(Icon icon, int size) {
  return cached("icon" + std::to_string(static_cast<int>(icon)) + "/" + std::to_string(size), [&] {
    Painter p(size, size);
    const float s = static_cast<float>(size);
    p.circle(s / 2, s / 2 + 2, s / 2 - 2, Color{0, 0, 0, 0.35f});
    p.circle(s / 2, s / 2, s / 2 - 3, kWhite);
    p.circle(s / 2, s / 2, s / 2 - 7, iconColour(icon));
    p.circle(s / 2, s * 0.36f, s * 0.3f, Color{1, 1, 1, 0.12f});
    drawIcon(p, icon, s / 2, s / 2, s * 0.62f, kWhite);
    return p.texture("Icon");
  });
}

TexturePtr star(int size) {
  return cached("star" + std::to_string(size), [&] {
    Painter p(size, size);
    const float s = static_cast<float>(size);
    p.star(s / 2, s / 2 + 3, s * 0.48f, s * 0.21f, Color{0, 0, 0, 0.3f});
    // The darker star is slightly larger than the bright one painted over it, which leaves a rim
    // along every edge.
    p.star(s / 2, s / 2, s * 0.47f, s * 0.2f, rgb(0xb8860b));
    p.star(s / 2, s / 2, s * 0.4f, s * 0.17f, rgb(0xffd633));
    return p.texture("Star");
  });
}

TexturePtr badge(int n) {
  return cached("badge" + std::to_string(n), [&] {
    static const uint32_t colours[10] = {0xcd7f32, 0xc0c0c0, 0x2a9fd6, 0xe0584f, 0x9b6b3d,
                                         0xf2c12e, 0x2ecc71, 0xe67e22, 0x9b59b6, 0x34495e};
    static const Icon icons[10] = {Icon::Trophy, Icon::Trophy, Icon::Car, Icon::MoreGames,    Icon::MoreGames,
                                   Icon::Jump,   Icon::Camera, Icon::Car, Icon::LeaveVehicle, Icon::ArrowUp};
    const int size = 256;
    Painter p(size, size);
    const Color c = rgb(colours[(n - 1) % 10]);
    p.circle(128, 132, 120, Color{0, 0, 0, 0.35f});
    p.circle(128, 128, 120, rgb(0xffd633));
    p.circle(128, 128, 104, c);
    p.ring(128, 128, 92, 6, Color{1, 1, 1, 0.6f});
    // The icon sits above the centre to leave room for the number at y = 196. Without text the
    // number is skipped and the icon keeps its place.
    drawIcon(p, icons[(n - 1) % 10], 128, 112, 110, kWhite);
    p.text(std::to_string(n), 128, 196, 44, kWhite, true, kRim);
    return p.texture("Badge " + std::to_string(n));
  });
}

// i indexes both tables directly and must be 0 to 5. A new hint needs an entry in each table and
// larger array sizes.
TexturePtr hint(int i) {
  return cached("hint" + std::to_string(i), [&] {
    static const char* texts[6][2] = {
        {"Tap the camera", "to change the view"},
        {"Tap here", "to pause the game"},
        {"Tap here to", "close the pause page"},
        {"Tap the arrow twice:", "open and close your task"},
        {"Tap here", "to jump"},
        {"Touch the joystick", "to walk and run"},
    };
    // Where the arrow points: up-right, up-right, up-right, up-left, right, down-left.
    static const int arrows[6] = {0, 0, 0, 1, 2, 3};
    const int w = 300, h = 150;
    Painter p(w, h);
    p.roundRect(4, 24, w - 8.0f, h - 44.0f, 22, Color{0, 0, 0, 0.35f});
    p.roundRect(0, 20, w - 8.0f, h - 44.0f, 22, kWhite);
    p.roundRect(5, 25, w - 18.0f, h - 54.0f, 18, rgb(0xfff4c2));
    // The card is 292 x 106 with its top at y = 20, so the text centre is (146, 73), not the
    // middle of the canvas. The spare space around the card holds the shadow and the arrow's
    // overhang.
    p.textLines({texts[i][0], texts[i][1]}, (w - 8) / 2.0f, 20 + (h - 44) / 2.0f, 22, kInk, true);
    const Color a = rgb(0xf05a28);
    // Case 1 is case 0 mirrored in x (300 - x), and case 3 is case 1 mirrored in y (150 - y). The
    // triangle of case 2 has its tip at y = 73, level with the card's centre.
    switch (arrows[i]) {
      case 0:
        p.polygon({{w - 40.0f, 2},
                   {w - 2.0f, 2},
                   {w - 2.0f, 40},
                   {w - 14.0f, 28},
                   {w - 34.0f, 46},
                   {w - 46.0f, 34},
                   {w - 28.0f, 14}},
                  a);
        break;
      case 1:
        p.polygon({{40, 2}, {2, 2}, {2, 40}, {14, 28}, {34, 46}, {46, 34}, {28, 14}}, a);
        break;
      case 2:
        p.polygon({{w - 2.0f, h / 2.0f - 2}, {w - 34.0f, h / 2.0f - 30}, {w - 34.0f, h / 2.0f + 26}}, a);
        break;
      case 3:
        p.polygon({{2, h - 2.0f},
                   {2, h - 40.0f},
                   {14, h - 28.0f},
                   {34, h - 46.0f},
                   {46, h - 34.0f},
                   {28, h - 14.0f},
                   {40, h - 2.0f}},
                  a);
        break;
    }
    return p.texture("Hint " + std::to_string(i));
  });
}

TexturePtr loadingBarFrame() {
  return cached("barframe", [&] {
    Painter p(327, 62);
    p.roundRect(0, 2, 327, 60, 28, Color{0, 0, 0, 0.4f});
    p.roundRect(0, 0, 327, 58, 28, kWhite);
    // The trough is 315 wide and loadingBarFill() 309, so a centred fill leaves 3 pixels of trough
    // at each end.
    p.roundRect(6, 6, 315, 46, 22, rgb(0x35414f));
    return p.texture("LoadingBarFrame");
  });
}

TexturePtr loadingBarFill() {
  return cached("barfill", [&] {
    Painter p(309, 37);
    // The stripes drawn over this repeat every 30 pixels, are 14 wide and lean 14 to the right
    // from bottom to top.
    p.roundRectGradient(0, 0, 309, 37, 17, rgb(0x9be15d), rgb(0x3aa84a));
    for (int i = 0; i < 12; ++i)
      p.polygon({{i * 30.0f, 37}, {i * 30.0f + 14, 37}, {i * 30.0f + 28, 0}, {i * 30.0f + 14, 0}},
                Color{1, 1, 1, 0.12f});
    return p.texture("LoadingBarFill");
  });
}

TexturePtr joystickBase() {
  return cached("stickbase", [&] {
    Painter p(220, 220);
    p.circle(110, 110, 106, Color{1, 1, 1, 0.22f});
    p.ring(110, 110, 100, 6, Color{1, 1, 1, 0.6f});
    for (int i = 0; i < 4; ++i) {
      // Quarter turns give the four directions, with n the sideways unit vector. For i = 0, d is
      // (1, 0), so the tip is at (196, 110) and the base corners at (178, 98) and (178, 122).
      const float a = i * glm::half_pi<float>();
      const Vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
      const Vec2 tip = Vec2(110) + d * 86.0f, base = Vec2(110) + d * 68.0f;
      p.polygon({tip, base + n * 12.0f, base - n * 12.0f}, Color{1, 1, 1, 0.55f});
    }
    return p.texture("JoystickBase");
  });
}

TexturePtr joystickKnob() {
  return cached("stickknob", [&] {
    Painter p(100, 100);
    p.circle(50, 53, 46, Color{0, 0, 0, 0.3f});
    p.circle(50, 50, 46, kWhite);
    p.circle(50, 50, 38, rgb(0x3a7bd5));
    p.circle(50, 40, 24, Color{1, 1, 1, 0.2f});
    return p.texture("JoystickKnob");
  });
}

TexturePtr loadingBackdrop() {
  return cached("loadingbackdrop", [&] {
    Painter p(64, 256);
    for (int y = 0; y < 256; ++y) {
      // Dividing by 255 rather than 256 makes the last row reach k = 1 exactly, so the colour runs
      // from (0.36, 0.64, 0.86) at the top to (0.56, 0.80, 0.76) at the bottom.
      const float k = y / 255.0f;
      p.rect(0, static_cast<float>(y), 64, 1, Color{0.36f + 0.2f * k, 0.64f + 0.16f * k, 0.86f - 0.1f * k, 1});
    }
    return p.texture("LoadingBackdrop");
  });
}

// The name leads to the very texture levelFailFrame() hands out, since both go through the same
// cache entry. The border widths are not carried, so a user of the name must supply its own.
void registerNamedTextures() {
  eng::textures::registerBuilder("LEVELFAIL", [] { return levelFailFrame().texture; });
}

}  // namespace content::art
