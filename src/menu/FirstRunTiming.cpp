/*
 * Zeroes two stored start flags on quit or pause, and restores them on resume from copies held in
 * memory.
 */
#include "menu/FirstRunTiming.h"

#include "session/PlayerPrefs.h"

void FirstRunTiming::onApplicationQuit() {
  PlayerPrefs::SetInt(PrefKeys::ISGameStart, 0);
  PlayerPrefs::SetInt(PrefKeys::ISGameStart_Camera, 0);
  saved_ = false;
}

void FirstRunTiming::onApplicationPause(bool paused) {
  if (paused) {
    // Copies are taken only once per pause; a repeated pause message would otherwise save the
    // zeroes just written.
    if (!saved_) {
      gameStart_ = PlayerPrefs::GetInt(PrefKeys::ISGameStart);
      cameraStart_ = PlayerPrefs::GetInt(PrefKeys::ISGameStart_Camera);
      saved_ = true;
    }
    PlayerPrefs::SetInt(PrefKeys::ISGameStart, 0);
    PlayerPrefs::SetInt(PrefKeys::ISGameStart_Camera, 0);
  } else if (saved_) {
    PlayerPrefs::SetInt(PrefKeys::ISGameStart, gameStart_);
    PlayerPrefs::SetInt(PrefKeys::ISGameStart_Camera, cameraStart_);
    saved_ = false;
  }
}
