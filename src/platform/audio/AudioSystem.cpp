/*
 * Turns play requests into voices, where a voice's index is also its mixer channel number, so the
 * voice list and the mixer's channels must grow together. A play request halts the source's
 * earlier main voice if needed, fetches the converted clip, picks a channel and then fills in the
 * voice. Finished voices are not cleared when they end; they are noticed by asking sounding, and
 * emptied when a channel is needed or a scene loads. With no device the same bookkeeping runs on
 * the engine's real time.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"

#if defined(__unix__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {

namespace {
// Maps 0..1 to the mixer's integer steps, 0 to 128: 0.5 gives 64. Anything outside is clamped, so
// a large one-shot scale cannot go past full volume.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// While the sound device opens, the sound libraries under SDL (ALSA on Linux) print their own
// complaints to stderr, about ten lines when there is no device. Our one warning line says the
// same, so their output is dropped for that moment.
class QuietStderr {
 public:
#if defined(__unix__) && !defined(__ANDROID__)
  QuietStderr() {
    // Text already buffered must reach the real stderr before the descriptor is switched.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    // Redirects only if the original was saved, since otherwise it could not be put back.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    // Flushes while still redirected, so that text buffered meanwhile is dropped too.
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }

 private:
  int saved_ = -1;
#endif
};

}  // namespace

AudioSystem::AudioSystem(Engine& engine, AudioSystemDef def) : engine_(engine), def_(def) {
  def_.channels = std::max(1, def_.channels);
  // The limit is never below the starting count, even if the definition says so.
  def_.maxChannels = std::max(def_.channels, def_.maxChannels);
  voices_.resize(static_cast<size_t>(def_.channels));
  recent_.reserve(kRecentStarts);
  if (!def_.withDevice) {
    engine_.log().write("audio: no audio device (headless run); sounds are silent");
    return;
  }
  std::string error;
  {
    // The inner block ends before the warning below is logged, so stderr is back by then.
    const QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
    } else if (Mix_OpenAudio(def_.frequency, MIX_DEFAULT_FORMAT, 2, def_.bufferFrames) != 0) {
      error = Mix_GetError();
      // SDL audio did start here, so it is shut down at once; the destructor does nothing when
      // device_ is false.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!error.empty()) {
    engine_.log().warn("audio: no audio device (" + error + "); sounds are silent");
    return;
  }
  // The device may have opened with other settings than those asked for, and clips are converted
  // to what it reports.
  Mix_QuerySpec(&deviceRate_, &deviceFormat_, &deviceChannels_);
  Mix_AllocateChannels(def_.channels);
  Mix_MasterVolume(MIX_MAX_VOLUME);
  device_ = true;
}

AudioSystem::~AudioSystem() {
  if (!device_) return;
  // Playback stops first, then the chunks go while the mixer is still open. The sample bytes
  // belong to the cache entries, not to the chunks.
  Mix_HaltChannel(-1);
  for (auto& [id, c] : cache_) Mix_FreeChunk(c.chunk);
  cache_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double AudioSystem::now() const { return engine_.time().realtimeSinceStartup; }

void AudioSystem::setMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  if (device_) Mix_MasterVolume(mixVolume(master_));
}

bool AudioSystem::sounding(int ch) const {
  const Voice& v = voices_[ch];
  if (!v.clip) return false;
  if (device_) return Mix_Playing(ch) != 0;
  // Without a device a looping voice sounds until halted, and another for its clip's length: 22050
  // frames at 44100 Hz last half a second.
  return v.loop || now() < v.startedAt + v.clip->length();
}

void AudioSystem::halt(int ch) {
  if (device_) Mix_HaltChannel(ch);
  voices_[ch] = Voice{};
}

// Returns a channel with an empty voice, trying in turn an idle one, a grown list and the oldest
// sound.
int AudioSystem::freeChannel() {
  for (int ch = 0; ch < channelCount(); ++ch) {
    if (sounding(ch)) continue;
    voices_[ch] = Voice{};  // let go of a finished clip
    return ch;
  }
  const int n = channelCount();
  if (n < def_.maxChannels) {
    // With the defaults the count goes 16, 32, 64. The old count is the index of the first new
    // channel.
    const int grown = std::min(def_.maxChannels, n * 2);
    if (device_) Mix_AllocateChannels(grown);
    voices_.resize(static_cast<size_t>(grown));
    return n;
  }
  // Every channel busy: cut the oldest sound.
  int oldest = 0;
  // Looping and main voices can be cut as well; only the start order counts.
  for (int ch = 1; ch < n; ++ch)
    if (voices_[ch].order < voices_[oldest].order) oldest = ch;
  halt(oldest);
  return oldest;
}

// Returns null for a clip that cannot be converted. The failure is cached too, so later plays find
// the null chunk without trying again.
Mix_Chunk* AudioSystem::chunkFor(const AudioClipPtr& clip) {
  auto it = cache_.find(clip->id());
  if (it != cache_.end()) return it->second.chunk;
  // Convert once from the clip's format to the device's.
  Converted c;
  c.clip = clip;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(), deviceFormat_,
                        static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
    engine_.log().warn("audio: cannot convert clip \"" + clip->name() + "\": " + SDL_GetError());
    cache_.emplace(clip->id(), std::move(c));  // remembered, so it is reported once
    return nullptr;
  }
  const size_t bytes = clip->samples().size() * sizeof(int16_t);
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place, so the buffer needs room for the largest intermediate size: len_mult
  // times the source bytes.
  c.pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(c.pcm.data(), clip->samples().data(), bytes);
  if (cvt.needed) {
    cvt.buf = c.pcm.data();
    if (SDL_ConvertAudio(&cvt) != 0) {
      engine_.log().warn("audio: cannot convert clip \"" + clip->name() + "\": " + SDL_GetError());
      cache_.emplace(clip->id(), Converted{.clip = clip, .pcm = {}, .chunk = nullptr});
      return nullptr;
    }
    c.pcm.resize(static_cast<size_t>(cvt.len_cvt));
  }
  // The chunk refers to these bytes without copying them, so pcm must not be resized from here on.
  c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
  Mix_Chunk* chunk = c.chunk;
  cache_.emplace(clip->id(), std::move(c));  // moving the vector keeps its storage where the chunk points
  return chunk;
}

void AudioSystem::applyVolume(int ch, float volume) {
  if (device_) Mix_Volume(ch, mixVolume(volume));
}

bool AudioSystem::play(HandleId source, const AudioClipPtr& clip, float sourceVolume, float scale, bool loop,
                       bool main) {
  if (!clip || clip->empty()) return false;
  // Halting before a channel is chosen lets the new sound reuse the freed one instead of growing
  // the list.
  if (main)
    for (int ch = 0; ch < channelCount(); ++ch)
      if (voices_[ch].main && voices_[ch].source == source) halt(ch);

  Mix_Chunk* chunk = nullptr;
  if (device_ && !(chunk = chunkFor(clip))) return false;
  const int ch = freeChannel();
  const float volume = sourceVolume * scale;
  if (device_) {
    // Set before the start, so the sound does not begin at the volume left by the channel's last
    // one.
    applyVolume(ch, volume);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
      engine_.log().write("audio: cannot play \"" + clip->name() + "\": " + Mix_GetError());
      return false;
    }
  }
  // Raised before use, so each voice gets a distinct, increasing order, which freeChannel compares
  // to find the oldest.
  ++starts_;
  voices_[ch] = Voice{
      .source = source, .clip = clip, .scale = scale, .loop = loop, .main = main, .startedAt = now(), .order = starts_};
  if (recent_.size() == kRecentStarts) recent_.erase(recent_.begin());
  recent_.push_back({source, clip, volume, !main, now()});
  return true;
}

void AudioSystem::stop(HandleId source) {
  for (int ch = 0; ch < channelCount(); ++ch)
    if (voices_[ch].clip && voices_[ch].source == source) halt(ch);
}

void AudioSystem::setSourceVolume(HandleId source, float volume) {
  // Voices store only their scale, not a volume, so without a device there is nothing to update.
  if (!device_) return;
  for (int ch = 0; ch < channelCount(); ++ch)
    if (voices_[ch].clip && voices_[ch].source == source) applyVolume(ch, volume * voices_[ch].scale);
}

bool AudioSystem::isPlaying(HandleId source) const { return playingCount(source) > 0; }

bool AudioSystem::isPlaying(HandleId source, std::string_view clipName) const {
  for (int ch = 0; ch < channelCount(); ++ch)
    if (voices_[ch].clip && voices_[ch].source == source && voices_[ch].clip->name() == clipName && sounding(ch))
      return true;
  return false;
}

int AudioSystem::playingCount(HandleId source) const {
  int n = 0;
  for (int ch = 0; ch < channelCount(); ++ch)
    if (voices_[ch].clip && voices_[ch].source == source && sounding(ch)) ++n;
  return n;
}

int AudioSystem::playingCount() const {
  int n = 0;
  for (int ch = 0; ch < channelCount(); ++ch)
    if (sounding(ch)) ++n;
  return n;
}

void AudioSystem::sceneLoaded(const std::string&) {
  // Clips no one holds any more (a voice holds its clip while it may sound) are let go.
  for (int ch = 0; ch < channelCount(); ++ch)
    if (voices_[ch].clip && !sounding(ch)) voices_[ch] = Voice{};
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A voice still sounding holds its clip, so its chunk is not freed under it. The recent starts
    // hold theirs as well, so a clip among the last 64 stays cached.
    if (it->second.clip.expired()) {
      if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
