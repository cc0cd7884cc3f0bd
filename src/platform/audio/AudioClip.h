// A sound in memory: interleaved 16-bit PCM, mono or stereo, at any rate (44100 Hz is usual).
// Clips are made by code (see Synth.h) and shared; the audio system converts each to the device's
// format once, on first play.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioFormat {
  int channels = 1;  ///< 1 or 2
  int sampleRate = 44100;
};

class AudioClip {
 public:
  /// A clip with a bad format (not 1 or 2 channels, no rate) is logged and left empty.
  AudioClip(std::string name, std::vector<int16_t> samples, AudioFormat format = {});

  const std::string& name() const { return name_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  int channels() const { return format_.channels; }
  int sampleRate() const { return format_.sampleRate; }
  size_t frames() const { return samples_.size() / static_cast<size_t>(format_.channels); }
  /// Seconds.
  float length() const;
  bool empty() const { return samples_.empty(); }
  /// Unique for the process; caches key on it.
  uint64_t id() const { return id_; }

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  AudioFormat format_;
  uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
