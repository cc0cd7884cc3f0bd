/*
 * Keeps one object's sound settings and passes each request to the AudioSystem under this
 * component's id, so the voices themselves live there. Both kinds of play go through start, which
 * turns away a missing clip or a switched-off source. Without an AudioSystem the settings still
 * change, but nothing starts.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"

namespace eng {

AudioSource::AudioSource(AudioSourceDef def)
    : clip_(std::move(def.clip)),
      volume_(std::clamp(def.volume, 0.0f, 1.0f)),
      loop_(def.loop),
      playOnAwake_(def.playOnAwake) {}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // Sounds already playing keep their own scale: a one-shot at scale 0.5 goes to 0.2 when the
  // source is set to 0.4.
  if (AudioSystem* sys = engine().system<AudioSystem>()) sys->setSourceVolume(id(), volume_);
}

bool AudioSource::start(const AudioClipPtr& clip, float scale, bool loop, bool main) {
  if (!clip) {
    // One flag serves both kinds of play, so a source reports a missing clip once in its life.
    if (!warnedNoClip_) {
      warnedNoClip_ = true;
      engine().log().write("audio: \"" + gameObject().name() + "\" was asked to play without a clip");
    }
    return false;
  }
  if (!isActiveAndEnabled()) return false;  // a switched-off source is silent
  AudioSystem* sys = engine().system<AudioSystem>();
  return sys && sys->play(id(), clip, volume_, scale, loop, main);
}

void AudioSource::play() {
  // Only an accepted start is counted; a refused one leaves the count alone.
  if (start(clip_, 1, loop_, true)) ++plays_;
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (start(clip, std::max(0.0f, volumeScale), false, false)) ++oneShots_;
}

void AudioSource::stop() {
  if (AudioSystem* sys = engine().system<AudioSystem>()) sys->stop(id());
}

bool AudioSource::isPlaying() const {
  const AudioSystem* sys = engine().system<AudioSystem>();
  return sys && sys->isPlaying(id());
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::inspect(DumpWriter& out) const {
  out.field("clip", clip_ ? std::string_view(clip_->name()) : std::string_view{});
  out.fields(*this, inspected);
}

}  // namespace eng
