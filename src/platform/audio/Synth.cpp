/*
 * Builds sounds as float sample buffers and turns them into 16-bit clips. tone and noise fill
 * zeroed mono buffers from silence; envelopes, filters and level functions rewrite samples in
 * place, and mixInto does the adding for mix, concat and, through concat, melody. No state lives
 * between calls. Samples may pass 1 on the way, because only toClip clamps them, so normalize
 * belongs after the last mix or filter.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace eng::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Rounds to the nearest frame; zero or negative time gives 0. 0.03 s at 44100 Hz is 1323 frames.
size_t framesFor(float seconds, int rate) {
  return seconds > 0 ? static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate)) : 0;
}

float frac(float x) { return x - std::floor(x); }

// phase counts cycles, not radians, and its whole part is dropped. At phase 0 a sine is at 0, but
// triangle and saw are at -1.
float waveAt(Wave w, float phase, float duty) {
  const float p = frac(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * p);
    case Wave::Square:
      return p < duty ? 1.0f : -1.0f;
    case Wave::Triangle:
      return 1.0f - 4.0f * std::abs(p - 0.5f);
    case Wave::Saw:
      return 2.0f * p - 1.0f;
  }
  return 0;
}

// RBJ cookbook biquad, run over each channel of an interleaved buffer.
struct Biquad {
  float b0, b1, b2, a1, a2;
};

enum class Kind { LowPass, HighPass, BandPass };

// The cutoff is held under half the sample rate (21609 Hz at 44100) and q above zero, since alpha
// divides by it. Dividing by a0 here spares run a sixth coefficient.
Biquad design(Kind kind, float hz, float q, int rate) {
  hz = std::clamp(hz, 1.0f, 0.49f * static_cast<float>(rate));
  q = std::max(q, 0.05f);
  const float w0 = kTwoPi * hz / static_cast<float>(rate);
  const float c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
  float b0, b1, b2;
  switch (kind) {
    case Kind::LowPass:
      b0 = (1 - c) / 2;
      b1 = 1 - c;
      b2 = (1 - c) / 2;
      break;
    case Kind::HighPass:
      b0 = (1 + c) / 2;
      b1 = -(1 + c);
      b2 = (1 + c) / 2;
      break;
    case Kind::BandPass:
    default:
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;  // 0 dB at the centre
  }
  const float a0 = 1 + alpha;
  return {b0 / a0, b1 / a0, b2 / a0, (-2 * c) / a0, (1 - alpha) / a0};
}

void run(Buffer& b, const Biquad& f) {
  for (int ch = 0; ch < b.channels; ++ch) {
    // Each channel has its own history, zeroed on every call, so a sound must be filtered whole:
    // pieces would restart the filter at each cut.
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = static_cast<size_t>(ch); i < b.samples.size(); i += static_cast<size_t>(b.channels)) {
      const float x = b.samples[i];
      const float y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      b.samples[i] = y;
    }
  }
}

}  // namespace

Buffer silence(float seconds, int sampleRate) {
  Buffer b;
  b.sampleRate = sampleRate;
  b.samples.assign(framesFor(seconds, sampleRate), 0.0f);
  return b;
}

Buffer tone(const ToneDef& d) {
  Buffer b = silence(d.duration, d.sampleRate);
  const size_t n = b.samples.size();
  const float f0 = std::max(d.frequency, 0.0f);
  const float f1 = d.endFrequency > 0 ? d.endFrequency : f0;
  // The ratio form needs both ends above zero; otherwise the sweep is linear. Halfway from 1800 to
  // 900 Hz it gives about 1273 Hz, the linear one 1350.
  const bool expo = d.exponentialSweep && f0 > 0 && f1 > 0;
  const float rate = static_cast<float>(d.sampleRate);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float u = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    float f = expo ? f0 * std::pow(f1 / f0, u) : f0 + (f1 - f0) * u;
    if (d.vibratoHz > 0) f *= 1 + d.vibratoDepth * std::sin(kTwoPi * d.vibratoHz * static_cast<float>(i) / rate);
    b.samples[i] = d.amplitude * waveAt(d.wave, phase, d.duty);
    // Adding up phase step by step keeps the wave continuous while f changes; f times elapsed time
    // would jump. Wrapping keeps the float small and so precise.
    phase = frac(phase + f / rate);
  }
  return b;
}

Buffer noise(const NoiseDef& d) {
  Buffer b = silence(d.duration, d.sampleRate);
  // Xorshift never leaves a state of 0, so seed 0 is swapped for a fixed nonzero value.
  uint32_t s = d.seed ? d.seed : 0x9e3779b9u;
  for (float& v : b.samples) {
    s ^= s << 13;  // xorshift32: cheap, and the same noise for the same seed everywhere
    s ^= s >> 17;
    s ^= s << 5;
    v = static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
  if (d.lowPassHz > 0) {
    lowPass(b, d.lowPassHz);
    lowPass(b, d.lowPassHz);  // twice: a steeper slope, a darker sound
  }
  // Comes after the filters because they change the level.
  normalize(b, d.amplitude);
  return b;
}

float noteHz(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

void envelope(Buffer& b, const Adsr& e) {
  const size_t n = b.frames();
  if (n == 0) return;
  const float rate = static_cast<float>(b.sampleRate);
  const float a = std::max(0.0f, e.attack) * rate, d = std::max(0.0f, e.decay) * rate;
  const float r = std::min(std::max(0.0f, e.release) * rate, static_cast<float>(n));
  const float sustain = std::clamp(e.sustain, 0.0f, 1.0f);
  auto ads = [&](float t) {
    if (t < a) return t / a;
    if (t < a + d) return 1 - (1 - sustain) * (t - a) / d;
    return sustain;
  };
  const float releaseAt = static_cast<float>(n) - r;
  // The release falls from the level reached by then, which avoids a jump when attack or decay is
  // unfinished. With the default Adsr on 0.1 s at 44100 Hz, releaseAt is 2205, still in the decay,
  // so it starts at 1 - 0.3 * 0.9 = 0.73.
  const float releaseFrom = ads(releaseAt);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i);
    const float level = t < releaseAt ? ads(t) : releaseFrom * (1 - (t - releaseAt) / std::max(r, 1.0f));
    for (int ch = 0; ch < b.channels; ++ch) b.samples[i * b.channels + ch] *= level;
  }
}

void decay(Buffer& b, float halfLife, float attack) {
  const float rate = static_cast<float>(b.sampleRate);
  const float a = std::max(0.0f, attack) * rate;
  // log(0.5) over the half-life in frames makes exp give 0.5 that many frames past the attack. A
  // half-life of 0 or less gets a slope so steep that the sound stops right after the attack.
  const float k = halfLife > 0 ? std::log(0.5f) / (halfLife * rate) : -1e9f;
  for (size_t i = 0; i < b.frames(); ++i) {
    const float t = static_cast<float>(i);
    const float level = t < a ? t / a : std::exp(k * (t - a));
    for (int ch = 0; ch < b.channels; ++ch) b.samples[i * b.channels + ch] *= level;
  }
}

Buffer shaped(Buffer b, const Adsr& env) {
  envelope(b, env);
  return b;
}

Buffer decayed(Buffer b, float halfLife, float attack) {
  decay(b, halfLife, attack);
  return b;
}

void lowPass(Buffer& b, float hz, float q) { run(b, design(Kind::LowPass, hz, q, b.sampleRate)); }
void highPass(Buffer& b, float hz, float q) { run(b, design(Kind::HighPass, hz, q, b.sampleRate)); }
void bandPass(Buffer& b, float hz, float q) { run(b, design(Kind::BandPass, hz, q, b.sampleRate)); }

Buffer formants(const Buffer& source, const std::vector<Formant>& bands) {
  Buffer out = source;
  std::fill(out.samples.begin(), out.samples.end(), 0.0f);
  for (const Formant& f : bands) {
    // Each band filters a fresh copy of the source, so the bands add up side by side instead of
    // narrowing one another.
    Buffer band = source;
    bandPass(band, f.frequency, f.q);
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] += band.samples[i] * f.gain;
  }
  return out;
}

void gain(Buffer& b, float g) {
  for (float& v : b.samples) v *= g;
}

float peak(const Buffer& b) {
  float p = 0;
  for (float v : b.samples) p = std::max(p, std::abs(v));
  return p;
}

float rms(const Buffer& b) {
  if (b.samples.empty()) return 0;
  double sum = 0;
  for (float v : b.samples) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b.samples.size())));
}

void normalize(Buffer& b, float target) {
  const float p = peak(b);
  // Near-silence is left alone; dividing by its peak would blow it up or divide by zero.
  if (p > 1e-9f) gain(b, target / p);
}

void mixInto(Buffer& dst, const Buffer& src, float atSeconds, float g) {
  if (src.samples.empty()) return;
  // An empty target takes its rate, and below its channel count, from the first part that has
  // samples. Later parts at another rate are skipped, not resampled.
  if (dst.samples.empty() && dst.sampleRate != src.sampleRate) dst.sampleRate = src.sampleRate;
  if (src.sampleRate != dst.sampleRate) {
    warn("synth: cannot mix " + std::to_string(src.sampleRate) + " Hz into " + std::to_string(dst.sampleRate) +
         " Hz; part left out");
    return;
  }
  if (dst.samples.empty()) dst.channels = src.channels;
  if (src.channels > dst.channels) dst = toStereo(dst);
  const size_t at = framesFor(atSeconds, dst.sampleRate);
  const size_t need = at + src.frames();
  if (dst.frames() < need) dst.samples.resize(need * static_cast<size_t>(dst.channels), 0.0f);
  for (size_t i = 0; i < src.frames(); ++i)
    for (int ch = 0; ch < dst.channels; ++ch) {
      const float v = src.samples[i * src.channels + std::min(ch, src.channels - 1)];
      dst.samples[(at + i) * dst.channels + ch] += v * g;
    }
}

Buffer mix(const std::vector<Buffer>& parts) {
  Buffer out;
  out.samples.clear();
  for (const Buffer& p : parts) mixInto(out, p);
  return out;
}

// Places each part by its start time in seconds. A part that mixInto refuses for its rate still
// takes up its duration as silence.
Buffer concat(const std::vector<Buffer>& parts, float gapSeconds) {
  Buffer out;
  float at = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) at += gapSeconds;
    mixInto(out, parts[i], at);
    at += parts[i].duration();
    // Keep the gap (and a trailing rest) even when nothing sounds in it.
    const size_t want = framesFor(at, out.sampleRate) * static_cast<size_t>(out.channels);
    if (out.samples.size() < want) out.samples.resize(want, 0.0f);
  }
  return out;
}

Buffer melody(const std::vector<Note>& notes, const ToneDef& voice, const Adsr& env) {
  std::vector<Buffer> parts;
  parts.reserve(notes.size());
  for (const Note& n : notes) {
    if (n.frequency <= 0) {
      parts.push_back(silence(n.duration, voice.sampleRate));
      continue;
    }
    ToneDef d = voice;
    d.frequency = n.frequency;
    // Keeps the sweep's ratio: a voice from 440 to 220 Hz makes an 880 Hz note end at 440.
    if (voice.endFrequency > 0) d.endFrequency = n.frequency * voice.endFrequency / voice.frequency;
    d.duration = n.duration;
    parts.push_back(shaped(tone(d), env));
  }
  return concat(parts);
}

Buffer toStereo(const Buffer& mono, float pan) {
  if (mono.channels == 2) return mono;
  Buffer out;
  out.channels = 2;
  out.sampleRate = mono.sampleRate;
  out.samples.resize(mono.samples.size() * 2);
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;  // equal power
  const float l = std::cos(angle) * 1.41421356f, r = std::sin(angle) * 1.41421356f;
  for (size_t i = 0; i < mono.samples.size(); ++i) {
    // The cap holds the nearer side at full level, so panning only fades the far one: pan 0.5
    // gives l = 0.54 and r = 1.31, cut to 1.
    out.samples[2 * i] = mono.samples[i] * std::min(1.0f, l);
    out.samples[2 * i + 1] = mono.samples[i] * std::min(1.0f, r);
  }
  return out;
}

AudioClipPtr toClip(const Buffer& b, std::string name) {
  std::vector<int16_t> pcm(b.samples.size());
  // Clamping before scaling keeps the result within int16_t: 0.5 becomes 16384 and -1 becomes
  // -32767.
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(b.samples[i], -1.0f, 1.0f) * 32767.0f));
  return std::make_shared<AudioClip>(std::move(name), std::move(pcm), AudioFormat{b.channels, b.sampleRate});
}

}  // namespace eng::synth
