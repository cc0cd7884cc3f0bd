/*
 * Plays effects through the component's audio sources and wraps the engine's master volume in two
 * free functions that other code can call without a handler. Muting and loudness are separate: the
 * stored switch sets the master volume to 0 or 1 on awake, while the options' effects volume is
 * passed along with single shots. The instance slot is filled in awake and given up in onDestroy,
 * so Instance() is of use only between the two.
 */
#include "ui/SoundHandler.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "session/GameOptions.h"
#include "session/PlayerPrefs.h"

namespace {
eng::InstanceSlot<SoundHandler> gSoundHandler;
}

SoundHandler* SoundHandler::Instance() { return gSoundHandler.get(); }

// Reports 1 when there is no engine or no audio system, so a caller that compares with 0 reads
// that state as "not muted".
float masterVolume() {
  eng::Engine* e = eng::Engine::current();
  eng::AudioSystem* a = e ? e->system<eng::AudioSystem>() : nullptr;
  return a ? a->masterVolume() : 1.0f;
}

void setMasterVolume(float volume) {
  eng::Engine* e = eng::Engine::current();
  if (eng::AudioSystem* a = e ? e->system<eng::AudioSystem>() : nullptr) a->setMasterVolume(volume);
}

void SoundHandler::awake() {
  gSoundHandler.set(this);
  // The stored value runs opposite to the volume: nonzero means muted, so 1 gives volume 0 and 0
  // gives volume 1.
  setMasterVolume(PlayerPrefs::GetInt(PrefKeys::ISSound) != 0 ? 0.0f : 1.0f);
}

void SoundHandler::onDestroy() { gSoundHandler.clearIf(this); }

void SoundHandler::oneShot(const eng::AudioClipPtr& clip) {
  // The player's effects volume scales every effect; mute stays the master volume's.
  if (eng::AudioSource* s = mAudioSource.get(); s && clip) s->playOneShot(clip, GameOptions::effectsVolume());
}

void SoundHandler::PlayButtonClick() { oneShot(mButtonClick); }
void SoundHandler::PlayHitSteel() { oneShot(mHitSteel); }
void SoundHandler::PlayHitBox() { oneShot(mHitBox); }
void SoundHandler::PlayHitWood() { oneShot(mHitWood); }
void SoundHandler::PlayHitTrafficLight() { oneShot(mHitTrafficLight); }
void SoundHandler::PlayOnHitObjects() { oneShot(mOnHitClip); }
void SoundHandler::PlayGoatMakingNoise() { oneShot(mGoatNoise); }

void SoundHandler::PlayAchievementSound(bool isPlay) {
  eng::AudioSource* s = mAchievementSound.get();
  if (!s) return;
  if (isPlay) {
    if (mAchievementClip) s->playOneShot(mAchievementClip, GameOptions::effectsVolume());
  } else {
    s->stop();
  }
}

void SoundHandler::PlayGoatWalkSound(bool on) {
  // Called every frame the goat walks, runs or backs up: one step sound per step interval.
  if (!on) {
    // Standing still refills the timer, so the first frame of the next walk already passes the
    // interval test.
    sinceStep_ = kStepInterval;
    return;
  }
  sinceStep_ += engine().time().deltaTime;
  if (sinceStep_ < kStepInterval) return;
  // Starts again from zero and drops the overshoot: with frames of 0.1 s the test first passes at
  // 0.5 s, so steps come every 0.5 s, not every 0.45 s.
  sinceStep_ = 0;
  eng::AudioSource* s = mGoatWalkSource.get();
  if (s && mWalkSound) s->playOneShot(mWalkSound);
}

void SoundHandler::inspect(eng::DumpWriter& out) const {
  out.field("mAudioSource", mAudioSource);
  out.field("mAchievementSound", mAchievementSound);
  out.field("masterVolume", masterVolume());
}
