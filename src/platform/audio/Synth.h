// Sound synthesis for the game's effects, so no sound file is needed: tones with frequency sweeps
// and vibrato, noise bursts, envelopes, filters, mixing, concatenation and gain, on float buffers
// in -1..1; `toClip` makes the playable 16-bit clip.
//
//   auto click = synth::toClip(synth::shaped(synth::tone({.wave = synth::Wave::Square,
//                  .frequency = 1800, .endFrequency = 900, .duration = 0.03f, .amplitude = 0.4f}),
//                  {.attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.005f}), "Click");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng::synth {

/// Mono or interleaved stereo samples in -1..1.
struct Buffer {
  std::vector<float> samples;
  int channels = 1;
  int sampleRate = 44100;

  size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
  float duration() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }
};

enum class Wave { Sine, Square, Triangle, Saw };

struct ToneDef {
  Wave wave = Wave::Sine;
  float frequency = 440;         ///< Hz at the start
  float endFrequency = 0;        ///< Hz at the end (a sweep); 0: no sweep
  bool exponentialSweep = true;  ///< sweeps by equal musical steps; false: linear in Hz
  float duration = 0.2f;         ///< seconds
  float amplitude = 0.5f;
  float vibratoHz = 0;     ///< rate of the pitch wobble
  float vibratoDepth = 0;  ///< its depth as a fraction of the frequency (0.03: about half a semitone)
  float duty = 0.5f;       ///< high share of a square wave's period
  int sampleRate = 44100;
};

struct NoiseDef {
  float duration = 0.1f;
  float amplitude = 0.5f;
  float lowPassHz = 0;  ///< 0: white noise; otherwise low-passed (darker, a thud or a rumble)
  uint32_t seed = 1;    ///< same seed, same noise
  int sampleRate = 44100;
};

/// Attack, decay to the sustain level, hold, then release over the end of the buffer (seconds).
struct Adsr {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;  ///< level 0..1
  float release = 0.05f;
};

struct Formant {
  float frequency;  ///< Hz
  float q = 5;      ///< sharpness
  float gain = 1;
};

struct Note {
  float frequency;  ///< Hz; 0 is a rest
  float duration;   ///< seconds
};

Buffer silence(float seconds, int sampleRate = 44100);
Buffer tone(const ToneDef& def);
Buffer noise(const NoiseDef& def);

/// Frequency of a MIDI note number (69 is A4, 440 Hz; 72 is C5).
float noteHz(int midiNote);

// Envelopes (in place, and as a copy for chaining).
void envelope(Buffer& b, const Adsr& env);
/// Exponential fall: the level halves every `halfLife` seconds, after a short linear attack.
void decay(Buffer& b, float halfLife, float attack = 0.001f);
Buffer shaped(Buffer b, const Adsr& env);
Buffer decayed(Buffer b, float halfLife, float attack = 0.001f);

// Filters (in place; biquads at the buffer's rate).
void lowPass(Buffer& b, float cutoffHz, float q = 0.707f);
void highPass(Buffer& b, float cutoffHz, float q = 0.707f);
void bandPass(Buffer& b, float centerHz, float q = 5);
/// Parallel band-passes: a vowel-like colour over a buzzy source.
Buffer formants(const Buffer& source, const std::vector<Formant>& bands);

// Level.
void gain(Buffer& b, float g);
/// Scales so the loudest sample is `peak` (a silent buffer stays silent).
void normalize(Buffer& b, float peak = 0.9f);
float peak(const Buffer& b);
float rms(const Buffer& b);

// Combining. Mono buffers mixed with stereo ones are spread to both sides; rates must match.
/// Adds `src` × `gain` into `dst` from `atSeconds`, growing `dst` when needed.
void mixInto(Buffer& dst, const Buffer& src, float atSeconds = 0, float gain = 1);
Buffer mix(const std::vector<Buffer>& parts);
/// One after the other, with `gapSeconds` of silence between.
Buffer concat(const std::vector<Buffer>& parts, float gapSeconds = 0);
/// The notes one after another in `voice` (its frequency and duration replaced per note), each shaped.
Buffer melody(const std::vector<Note>& notes, const ToneDef& voice, const Adsr& env);
Buffer toStereo(const Buffer& mono, float pan = 0);  ///< pan -1 left .. 1 right

/// The playable clip; samples beyond -1..1 are clamped (normalize first to avoid that).
AudioClipPtr toClip(const Buffer& b, std::string name);

}  // namespace eng::synth
