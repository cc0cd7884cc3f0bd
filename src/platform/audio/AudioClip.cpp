/*
 * Takes ownership of a clip's samples and settles them once, at construction, so that the frame
 * and length sums can divide by the channel count and rate without checks.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

namespace eng {

namespace {
uint64_t gNextClipId = 1;
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, AudioFormat format)
    : name_(std::move(name)), samples_(std::move(samples)), format_(format), id_(gNextClipId++) {
  if ((format_.channels != 1 && format_.channels != 2) || format_.sampleRate <= 0) {
    warn("audio: clip \"" + name_ + "\" has " + std::to_string(format_.channels) + " channels at " +
         std::to_string(format_.sampleRate) + " Hz; it is left silent");
    // The default format that follows keeps both divisors nonzero for the silent clip.
    samples_.clear();
    format_ = {};
  }
  // Drops a trailing partial frame: 5 stereo samples become 4.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(format_.channels));
}

float AudioClip::length() const { return static_cast<float>(frames()) / static_cast<float>(format_.sampleRate); }

}  // namespace eng
