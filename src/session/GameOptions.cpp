#include "session/GameOptions.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/prefs/PrefStore.h"
#include "session/PlayerPrefs.h"

namespace GameOptions {
namespace {
struct Values {
  int musicVolume, effectsVolume;
  bool cameraShake, showFps;
  Quality quality;
  bool invertCamera;
};
constexpr Values kDefaults{100, 100, true, false, Quality::High, false};

int read(eng::PrefStore& store, std::string_view key, int fallback, int lo, int hi) {
  if (!store.hasKey(key)) return fallback;
  return std::clamp(store.getInt(key), lo, hi);
}
bool flag(eng::PrefStore& store, std::string_view key, bool fallback) {
  return read(store, key, fallback ? 1 : 0, 0, 1) != 0;
}

// 2 is the automatic setting; every other value means what it meant before there was one (at
// most 0 low, at least 1 high).
Quality qualityOf(eng::PrefStore& store) {
  if (!store.hasKey(kQuality)) return kDefaults.quality;
  const int v = store.getInt(kQuality);
  return v == 2 ? Quality::Auto : v <= 0 ? Quality::Low : Quality::High;
}

// Options are read every frame (the FPS text, the music, the camera), so the six values are read
// together and kept with the store's revision: any write to the store, from the options panel or
// elsewhere, and any change of store or engine give a new revision and a fresh read.
const Values& values() {
  static Values kept = kDefaults;
  static uint64_t keptRevision = 0;  // no store has this revision
  eng::Engine* e = eng::Engine::current();
  const uint64_t revision = e ? e->prefs().revision() : 0;
  if (revision != keptRevision) {
    keptRevision = revision;
    if (e) {
      eng::PrefStore& store = e->prefs();
      kept = {read(store, kMusicVolume, kDefaults.musicVolume, 0, 100),
              read(store, kEffectsVolume, kDefaults.effectsVolume, 0, 100),
              flag(store, kCameraShake, kDefaults.cameraShake),
              flag(store, kShowFps, kDefaults.showFps),
              qualityOf(store),
              flag(store, kInvertCamera, kDefaults.invertCamera)};
    } else {
      kept = kDefaults;
    }
  }
  return kept;
}

void setFlag(std::string_view key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }
}  // namespace

float musicVolume() { return values().musicVolume / 100.0f; }
float effectsVolume() { return values().effectsVolume / 100.0f; }
bool cameraShake() { return values().cameraShake; }
bool showFps() { return values().showFps; }
Quality quality() { return values().quality; }
bool highQuality() { return quality() == Quality::High; }
bool invertCamera() { return values().invertCamera; }

void setMusicVolume(int percent) { PlayerPrefs::SetInt(kMusicVolume, std::clamp(percent, 0, 100)); }
void setEffectsVolume(int percent) { PlayerPrefs::SetInt(kEffectsVolume, std::clamp(percent, 0, 100)); }
void setCameraShake(bool on) { setFlag(kCameraShake, on); }
void setShowFps(bool on) { setFlag(kShowFps, on); }
void setQuality(Quality q) { PlayerPrefs::SetInt(kQuality, static_cast<int>(q)); }
void setInvertCamera(bool on) { setFlag(kInvertCamera, on); }

}  // namespace GameOptions
