// Player options shown on the settings page (volumes, camera shake, FPS counter, drawing quality,
// camera inversion). Stored as integers in the preference store under keys of their own, all
// starting "hc.option.", so they never meet the game's own stored keys. An absent key reads as the
// default, which keeps the game as it plays without options.
#pragma once

#include <string_view>

namespace GameOptions {

inline constexpr std::string_view kMusicVolume = "hc.option.musicVolume";      ///< 0..100, default 100
inline constexpr std::string_view kEffectsVolume = "hc.option.effectsVolume";  ///< 0..100, default 100
inline constexpr std::string_view kCameraShake = "hc.option.cameraShake";      ///< 0/1, default 1
inline constexpr std::string_view kShowFps = "hc.option.showFps";              ///< 0/1, default 0
inline constexpr std::string_view kQuality = "hc.option.quality";            ///< 0 low, 1 high, 2 automatic; default 1
inline constexpr std::string_view kInvertCamera = "hc.option.invertCamera";  ///< 0/1, default 0

/// Drawing quality, stored as its value. Low: no shadows, no multisampling, simple shading and a
/// render scale below 1; automatic: the low look with the render scale following the frame time.
enum class Quality { Low = 0, High = 1, Auto = 2 };

/// Volumes as 0..1 gains.
float musicVolume();
float effectsVolume();
bool cameraShake();
bool showFps();
Quality quality();
/// True for high quality (shadows on).
bool highQuality();
bool invertCamera();

/// Volumes are clamped to 0..100; flags store 0 or 1.
void setMusicVolume(int percent);
void setEffectsVolume(int percent);
void setCameraShake(bool on);
void setShowFps(bool on);
void setQuality(Quality q);
void setInvertCamera(bool on);

}  // namespace GameOptions
