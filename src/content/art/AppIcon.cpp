#include "content/art/AppIcon.h"

namespace content::art {

namespace {

eng::Color iconRgb(uint32_t v, float a = 1) {
  return {((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f, a};
}

}  // namespace

Painter appIcon(int size, bool maskable) {
  const float s = static_cast<float>(size);
  Painter p(size, size);
  // The tile: sky over a meadow, rounded unless the phone shapes it itself. The meadow is one flat
  // colour so the sky's lower corners can be painted over without a seam.
  const float corner = maskable ? 0.0f : s * 0.18f;
  const eng::Color grass = iconRgb(0x5aae3f);
  p.roundRect(0, 0, s, s, corner, grass);
  p.roundRectGradient(0, 0, s, s * 0.7f + corner, corner, iconRgb(0x5dbdec), iconRgb(0xc4eaf8));
  p.rect(0, s * 0.7f, s, corner + 1, grass);
  for (float x : {0.12f, 0.3f, 0.72f, 0.88f})
    p.polygon({{s * (x - 0.03f), s * 0.86f}, {s * x, s * 0.8f}, {s * (x + 0.03f), s * 0.86f}}, iconRgb(0x3f8a2e));

  // The head, scaled into the safe zone for a maskable icon.
  const float k = maskable ? 0.78f : 1.0f;
  const float cx = s * 0.5f, cy = s * (maskable ? 0.52f : 0.54f);
  auto at = [&](float dx, float dy) { return eng::Vec2{cx + dx * s * k, cy + dy * s * k}; };
  auto r = [&](float v) { return v * s * k; };
  const eng::Color horn = iconRgb(0xc9a36a), hornDark = iconRgb(0x8a6a3c);
  const eng::Color fur = iconRgb(0xf4efe6), furShade = iconRgb(0xd9d0c2), dark = iconRgb(0x3a2e26);

  // Curled horns behind the head.
  for (float side : {-1.0f, 1.0f}) {
    const eng::Vec2 c = at(side * 0.2f, -0.25f);
    p.ring(c.x, c.y, r(0.12f), r(0.075f), hornDark);
    p.ring(c.x, c.y - r(0.004f), r(0.112f), r(0.055f), horn);
  }
  // Ears sticking out sideways.
  for (float side : {-1.0f, 1.0f})
    p.polygon({at(side * 0.16f, -0.1f), at(side * 0.38f, -0.05f), at(side * 0.18f, 0.02f)}, furShade);
  // Face: a long rounded head, lighter muzzle, eyes, nostrils and a small beard.
  p.roundRect(cx - r(0.19f), cy - r(0.24f), r(0.38f), r(0.5f), r(0.17f), fur);
  p.roundRect(cx - r(0.15f), cy + r(0.08f), r(0.3f), r(0.2f), r(0.1f), furShade);
  for (float side : {-1.0f, 1.0f}) {
    p.circle(at(side * 0.095f, -0.06f).x, at(side * 0.095f, -0.06f).y, r(0.04f), dark);
    p.circle(at(side * 0.085f, -0.07f).x, at(side * 0.085f, -0.07f).y, r(0.012f), iconRgb(0xffffff));
    p.circle(at(side * 0.055f, 0.17f).x, at(side * 0.055f, 0.17f).y, r(0.018f), dark);
  }
  p.polygon({at(-0.06f, 0.26f), at(0.06f, 0.26f), at(0.0f, 0.38f)}, furShade);
  return p;
}

}  // namespace content::art
