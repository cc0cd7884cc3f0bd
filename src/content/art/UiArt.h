// The interface's images, painted by code on first use and shared. Sizes are pixels on the
// 1280 x 800 reference screen.
#pragma once

#include <string>

#include "platform/render/Texture.h"

namespace content::art {

enum class Icon { Pause, Camera, Close, SoundOn, SoundOff, ArrowDown, ArrowUp, Jump, LeaveVehicle, Car, Bike,
                  Trophy, MoreGames, Facebook, Twitter, Messenger, WhatsApp };

/// A labelled button (Retry, Home, Next, OK ...), w x h pixels.
eng::TexturePtr button(const std::string& label, int w = 218, int h = 88, uint32_t rgb = 0x3aa84a);
/// A round icon button of the given diameter.
eng::TexturePtr iconButton(Icon icon, int size = 90);
/// A rounded panel with an optional title band.
eng::TexturePtr panel(const std::string& title, int w, int h, uint32_t rgb = 0x2f5d8a);
/// A label plate for a number (the score and countdown backgrounds).
eng::TexturePtr plate(const std::string& label, int w, int h, uint32_t rgb);
/// A title banner ("PAUSED", "TIME UP!").
eng::TexturePtr banner(const std::string& text, int w = 430, int h = 96, uint32_t rgb = 0xf0a020);
/// Full-screen darkening (a plain black image; its alpha fades it).
eng::TexturePtr black();
eng::TexturePtr white();
eng::TexturePtr star(int size = 96);
/// The badge of achievement n (1..10).
eng::TexturePtr badge(int n);
/// The tutorial hint of step index i (0..5), 300 x 150, its arrow pointing at the taught control.
eng::TexturePtr hint(int i);
/// The background of the fail page in free roam.
eng::TexturePtr levelFail();
eng::TexturePtr loadingBarFrame();
eng::TexturePtr loadingBarFill();
eng::TexturePtr joystickBase();
eng::TexturePtr joystickKnob();
/// A small fill texture of one colour.
eng::TexturePtr solid(uint32_t rgb, float alpha = 1);

/// Registers the named texture resources the game loads by name ("LEVELFAIL").
void registerNamedTextures();

}  // namespace content::art
