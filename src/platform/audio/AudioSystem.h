// Sound output on SDL2_mixer: one mixing channel per sounding clip (more are allocated when all are
// busy), a master volume over every channel, and each clip converted to the device format once.
// Without a device (headless runs, or SDL audio failing to start) every call works and nothing is
// heard; the system still keeps account of what would be sounding, by the clips' lengths, so
// tests can check what was played. That case is logged once.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Handle.h"
#include "platform/core/System.h"

struct Mix_Chunk;

namespace eng {

class Engine;

struct AudioSystemDef {
  bool withDevice = false;  ///< false: never touches SDL audio (headless runs and tests)
  int frequency = 44100;
  int channels = 16;        ///< mixing channels at start; doubled when all are busy
  int maxChannels = 64;     ///< past this the oldest sound is cut for a new one
  int bufferFrames = 1024;  ///< device buffer; smaller is less latency
};

class AudioSystem : public System {
 public:
  /// A record of a sound started (the latest few are kept).
  struct Started {
    HandleId source;
    AudioClipPtr clip;
    float volume;  ///< source volume × one-shot scale, before the master volume
    bool oneShot;
    double at;  ///< real seconds since start
  };
  static constexpr size_t kRecentStarts = 64;

  AudioSystem(Engine& engine, AudioSystemDef def = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  int order() const override { return SystemOrder::kAudio; }

  bool hasDevice() const { return device_; }
  /// 0..1 over every channel, including sounds already playing. Reads back exactly what was set.
  void setMasterVolume(float volume);
  float masterVolume() const { return master_; }
  int channelCount() const { return static_cast<int>(voices_.size()); }

  // Used by AudioSource. Sounds at sourceVolume × scale; `main` marks the source's own clip, which
  // its next main play replaces (one-shots are never replaced, they overlap).
  bool play(HandleId source, const AudioClipPtr& clip, float sourceVolume, float scale, bool loop, bool main);
  void stop(HandleId source);
  void setSourceVolume(HandleId source, float volume);

  // What is sounding (with a device: what the mixer plays; without: by the clips' lengths).
  bool isPlaying(HandleId source) const;
  bool isPlaying(HandleId source, std::string_view clipName) const;
  int playingCount(HandleId source) const;
  int playingCount() const;
  /// The latest starts, oldest first, and how many sounds were started in all.
  const std::vector<Started>& recentStarts() const { return recent_; }
  uint64_t startCount() const { return starts_; }
  /// Clips converted to the device format and kept.
  size_t cachedClips() const { return cache_.size(); }

  void sceneLoaded(const std::string& name) override;

 private:
  struct Voice {
    HandleId source;
    AudioClipPtr clip;  // held while it may sound
    float scale = 1;
    bool loop = false;
    bool main = false;
    double startedAt = 0;
    uint64_t order = 0;
  };
  struct Converted {
    std::weak_ptr<const AudioClip> clip;
    std::vector<uint8_t> pcm;  // the chunk points into this
    Mix_Chunk* chunk = nullptr;
  };

  bool sounding(int channel) const;
  int freeChannel();
  void halt(int channel);
  Mix_Chunk* chunkFor(const AudioClipPtr& clip);
  void applyVolume(int channel, float volume);
  double now() const;

  Engine& engine_;
  AudioSystemDef def_;
  bool device_ = false;
  int deviceRate_ = 0, deviceChannels_ = 0;
  uint16_t deviceFormat_ = 0;
  float master_ = 1;
  std::vector<Voice> voices_;
  std::unordered_map<uint64_t, Converted> cache_;
  std::vector<Started> recent_;
  uint64_t starts_ = 0;
};

}  // namespace eng
