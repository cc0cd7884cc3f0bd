#include "session/GameOptions.h"

#include <algorithm>

#include "session/PlayerPrefs.h"

namespace GameOptions {
namespace {
int read(std::string_view key, int fallback, int lo, int hi) {
  if (!PlayerPrefs::HasKey(key)) return fallback;
  return std::clamp(PlayerPrefs::GetInt(key), lo, hi);
}
bool flag(std::string_view key, bool fallback) { return read(key, fallback ? 1 : 0, 0, 1) != 0; }
void setFlag(std::string_view key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }
}  // namespace

float musicVolume() { return read(kMusicVolume, 100, 0, 100) / 100.0f; }
float effectsVolume() { return read(kEffectsVolume, 100, 0, 100) / 100.0f; }
bool cameraShake() { return flag(kCameraShake, true); }
bool showFps() { return flag(kShowFps, false); }
bool highQuality() { return flag(kQuality, true); }
bool invertCamera() { return flag(kInvertCamera, false); }

void setMusicVolume(int percent) { PlayerPrefs::SetInt(kMusicVolume, std::clamp(percent, 0, 100)); }
void setEffectsVolume(int percent) { PlayerPrefs::SetInt(kEffectsVolume, std::clamp(percent, 0, 100)); }
void setCameraShake(bool on) { setFlag(kCameraShake, on); }
void setShowFps(bool on) { setFlag(kShowFps, on); }
void setHighQuality(bool on) { setFlag(kQuality, on); }
void setInvertCamera(bool on) { setFlag(kInvertCamera, on); }

}  // namespace GameOptions
