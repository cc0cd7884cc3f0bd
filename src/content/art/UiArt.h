// The interface's images, painted by code on first use and shared. Sizes are pixels on the
// 1280 x 800 reference screen.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace content::art {

enum class Icon {
  Pause,
  Camera,
  Close,
  SoundOn,
  SoundOff,
  ArrowDown,
  ArrowUp,
  Jump,
  LeaveVehicle,
  Car,
  Bike,
  Trophy,
  MoreGames,
  Facebook,
  Twitter,
  Messenger,
  WhatsApp
};

/// A round icon button of the given diameter.
eng::TexturePtr iconButton(Icon icon, int size = 90);

// Stretchable frames: small textures drawn as nine slices (ScreenImage::border) at any size, their
// labels real texts on top. Each returns its texture and the border widths in texels.
struct Frame {
  eng::TexturePtr texture;
  eng::Vec4 border{0};  ///< left, bottom, right, top
};
/// A glossy pill, the base of every labelled button.
Frame buttonFrame(uint32_t rgb = 0x3aa84a);
/// A rounded panel with a white rim.
Frame panelFrame(uint32_t rgb = 0x2f5d8a);
/// The fall's panel (the free-roam fail page's background, "LEVELFAIL").
Frame levelFailFrame();
/// A label plate (the score and countdown backgrounds, list rows).
Frame plateFrame(uint32_t rgb);
/// A title ribbon with folded ends ("PAUSED", a goat's name).
Frame bannerFrame(uint32_t rgb = 0xf0a020);
/// A flat rounded band (a panel's title).
Frame bandFrame(uint32_t rgb = 0xf0a020);
/// A picture of a world for its theme card, painted by code: 0 the village, 1 the city.
eng::TexturePtr worldPicture(int theme);
/// A round badge without its number, for the achievement list: unlocked in colour, locked grey
/// with a padlock.
eng::TexturePtr badgeDisc(int n, bool unlocked);

/// Full-screen darkening (a plain black image; its alpha fades it).
eng::TexturePtr black();
eng::TexturePtr white();
eng::TexturePtr star(int size = 96);
/// The badge of achievement n (1..10).
eng::TexturePtr badge(int n);
/// The tutorial hint of step index i (0..5), 300 x 150, its arrow pointing at the taught control.
eng::TexturePtr hint(int i);
eng::TexturePtr loadingBarFrame();
eng::TexturePtr loadingBarFill();
eng::TexturePtr joystickBase();
eng::TexturePtr joystickKnob();
/// The loading page's sky behind the goat's head: a vertical gradient, 64 x 256.
eng::TexturePtr loadingBackdrop();
/// A small fill texture of one colour.
eng::TexturePtr solid(uint32_t rgb, float alpha = 1);

/// Registers the named texture resources the game loads by name ("LEVELFAIL").
void registerNamedTextures();

}  // namespace content::art
