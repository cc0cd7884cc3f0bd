// The scene's sound-effect player: other components ask it by name for a click, a hit sound or the
// achievement jingle. The last one created is the one used.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

class SoundHandler : public eng::Component {
 public:
  static SoundHandler* Instance();

  eng::Ref<eng::AudioSource> mAudioSource;       ///< one-shot effects
  eng::Ref<eng::AudioSource> mGoatWalkSource;    ///< reserved for the goat's steps
  eng::Ref<eng::AudioSource> mAchievementSound;  ///< the jingle, so it can be stopped alone
  eng::AudioClipPtr mButtonClick, mOnHitClip, mWalkSound, mGoatNoise, mHitSteel, mHitBox, mHitWood, mHitTrafficLight,
      mAchievementClip;

  void PlayButtonClick();
  void PlayHitSteel();
  void PlayHitBox();
  void PlayHitWood();
  void PlayHitTrafficLight();
  void PlayOnHitObjects();
  void PlayGoatMakingNoise();
  void PlayAchievementSound(bool isPlay);
  void PlayGoatWalkSound(bool PlaySound);

  void awake() override;
  void onDestroy() override;
  void inspect(eng::DumpWriter& out) const override;

  /// Seconds between two footstep sounds while the goat keeps moving.
  static constexpr float kStepInterval = 0.45f;  // the clip is a pair of hoof falls

 private:
  void oneShot(const eng::AudioClipPtr& clip);
  float sinceStep_ = kStepInterval;  // the first step of a walk sounds at once
};

/// The engine's master volume: 1 sound on, 0 muted.
float masterVolume();
void setMasterVolume(float volume);
