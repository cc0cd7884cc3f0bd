// A sound emitter on a scene object: its own clip (played, looped, stopped) and any number of
// one-shots on top, which overlap and are never cut by the next sound. `stop()` silences this
// source alone. Sounds are not placed in space: the game's effects are flat.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

namespace eng {

struct AudioSourceDef {
  AudioClipPtr clip = nullptr;
  float volume = 1;  ///< 0..1
  bool loop = false;
  bool playOnAwake = false;  ///< plays its clip each time it is switched on
};

class AudioSource final : public Component {
 public:
  explicit AudioSource(AudioSourceDef def = {});

  const AudioClipPtr& clip() const { return clip_; }
  void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  /// Also applies to sounds of this source already playing.
  void setVolume(float volume);
  bool loop() const { return loop_; }
  void setLoop(bool loop) { loop_ = loop; }

  /// Starts the source's clip from the beginning (again, if it was playing); one-shots go on.
  void play();
  /// Starts `clip` at volume × volumeScale over whatever this source is playing.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  /// Stops this source's clip and its one-shots; other sources play on.
  void stop();
  bool isPlaying() const;

  /// Sounds started on this source since it was created (counted with or without a device).
  int oneShotCount() const { return oneShots_; }
  int playCount() const { return plays_; }

  void onEnable() override;
  void onDisable() override;
  void inspect(DumpWriter& out) const override;

 private:
  bool start(const AudioClipPtr& clip, float scale, bool loop, bool main);

  AudioClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool warnedNoClip_ = false;
  int oneShots_ = 0;
  int plays_ = 0;

 public:
  static constexpr std::tuple inspected{field("volume", &AudioSource::volume_), field("loop", &AudioSource::loop_),
                                        field("playing", &AudioSource::isPlaying),
                                        field("oneShots", &AudioSource::oneShots_)};
};

}  // namespace eng
