/*
 * Starts the looping clip once, then each frame compares the wanted volume with the last one
 * applied and touches the source only when they differ.
 */
#include "ui/AmbientMusic.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/GameObject.h"
#include "session/GameOptions.h"

void AmbientMusic::start() {
  auto* source = getComponent<eng::AudioSource>();
  if (!source || !mMusicClip) return;
  source->setClip(mMusicClip);
  source->setLoop(true);
  // A music volume of 0.5 at the default level gives 0.5 * 0.35 = 0.175.
  applied_ = GameOptions::musicVolume() * mf_Level;
  source->setVolume(applied_);
  source->play();
}

void AmbientMusic::update() {
  auto* source = getComponent<eng::AudioSource>();
  if (!source) return;
  const float want = GameOptions::musicVolume() * mf_Level;
  // Exact comparison is enough: unchanged factors give the same product again.
  if (want != applied_) {
    applied_ = want;
    source->setVolume(want);
  }
}

void AmbientMusic::inspect(eng::DumpWriter& out) const {
  auto* source = getComponent<eng::AudioSource>();
  out.field("volume", source ? source->volume() : 0.0f);
  out.field("playing", source && source->isPlaying());
}
