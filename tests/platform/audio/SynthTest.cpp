// Sound synthesis: the game's kinds of effect can be made, come out audible, unclipped and of the
// intended length, and the building blocks do what their names say (pitch, sweeps, filters, joins).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/audio/Synth.h"

using namespace eng;
using namespace eng::synth;

namespace {

// Builds short buffers from tones, noise, filters and envelopes, then measures their length, level
// and pitch. The recipes layer decaying parts and mostly finish by normalizing, since summed parts
// can exceed full scale; the first test runs each one through the conversion to a 16-bit clip.
// Pitch is judged by counting sign changes, two for each cycle of a plain wave. The count compares
// neighbouring samples, so it suits mono buffers, and its upper bound is clamped to the buffer,
// which lets the default mean the end.
int signChanges(const Buffer& b, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, b.samples.size());
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (b.samples[i - 1] < 0) != (b.samples[i] < 0);
  return n;
}

// Recipes of the kind content code writes.
Buffer click() {
  // Attack and decay end at 0.021 s with a sustain of 0, so the click is already silent when the
  // 0.03 s buffer runs out. With an amplitude of 0.4 it needs no normalizing.
  return shaped(
      tone({.wave = Wave::Square, .frequency = 1800, .endFrequency = 900, .duration = 0.03f, .amplitude = 0.4f}),
      {.attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.005f});
}

Buffer metalHit() {
  Buffer b;
  // Each pair is a frequency and a decay time. The higher partials die sooner, and they are not
  // whole multiples of the lowest (1340 / 520 is about 2.58), which gives the metallic ring.
  const float partials[][2] = {{520, 0.12f}, {1340, 0.09f}, {2270, 0.07f}, {3610, 0.05f}};
  for (const auto& p : partials)
    mixInto(b, decayed(tone({.frequency = p[0], .duration = 0.6f, .amplitude = 0.3f}), p[1]));
  mixInto(b, decayed(noise({.duration = 0.02f, .amplitude = 0.4f}), 0.004f));
  // Four partials at 0.3 and noise at 0.4 could add up to 1.6, so the peak is brought back to 0.8.
  normalize(b, 0.8f);
  return b;
}

Buffer boxHit() {
  Buffer b = mix({decayed(noise({.duration = 0.15f, .amplitude = 0.7f, .lowPassHz = 900, .seed = 7}), 0.03f),
                  decayed(tone({.frequency = 140, .endFrequency = 90, .duration = 0.15f, .amplitude = 0.6f}), 0.04f)});
  normalize(b, 0.8f);
  return b;
}

Buffer woodHit() {
  Buffer knock = noise({.duration = 0.12f, .amplitude = 0.6f, .seed = 3});
  // Filters the buffer in place, so it has to come before the decayed copy is taken below.
  bandPass(knock, 1200, 3);
  Buffer b =
      mix({decayed(tone({.wave = Wave::Triangle, .frequency = 420, .endFrequency = 380, .duration = 0.12f}), 0.025f),
           decayed(knock, 0.01f)});
  normalize(b, 0.8f);
  return b;
}

Buffer bleat() {
  const Buffer voice = tone({.wave = Wave::Saw,
                             .frequency = 540,
                             .endFrequency = 470,
                             .duration = 0.7f,
                             .amplitude = 0.5f,
                             .vibratoHz = 7,
                             .vibratoDepth = 0.05f});
  // The saw's rich harmonics give the formants something to pick out. The envelope comes after the
  // filters, so its release also fades whatever they add.
  Buffer b = shaped(formants(voice, {{700, 6, 1}, {1200, 8, 0.8f}, {2600, 10, 0.4f}}),
                    {.attack = 0.04f, .decay = 0.1f, .sustain = 0.8f, .release = 0.2f});
  normalize(b, 0.8f);
  return b;
}

Buffer jingle() {
  // Steps of 4, 3 and 5 semitones climb a major chord to the octave. The notes last 3 × 0.12 + 0.4
  // = 0.76 s, the length the recipe table expects.
  Buffer b = melody({{noteHz(72), 0.12f}, {noteHz(76), 0.12f}, {noteHz(79), 0.12f}, {noteHz(84), 0.4f}},
                    {.wave = Wave::Triangle, .amplitude = 0.5f},
                    {.attack = 0.005f, .decay = 0.05f, .sustain = 0.6f, .release = 0.06f});
  normalize(b, 0.8f);
  return b;
}

struct Recipe {
  const char* name;
  std::function<Buffer()> make;
  float seconds;
};

}  // namespace

TEST(Synth, EffectsAreAudibleUnclippedAndOfTheirLength) {
  const Recipe recipes[] = {{"click", click, 0.03f},  {"metal", metalHit, 0.6f}, {"box", boxHit, 0.15f},
                            {"wood", woodHit, 0.12f}, {"bleat", bleat, 0.7f},    {"jingle", jingle, 0.76f}};
  for (const Recipe& r : recipes) {
    SCOPED_TRACE(r.name);
    const Buffer b = r.make();
    // Rounded, because a product such as 0.03f * 44100 may fall just below the whole frame count
    // and would lose a frame if truncated.
    EXPECT_EQ(b.frames(), static_cast<size_t>(std::lround(r.seconds * 44100)));
    EXPECT_GT(rms(b), 0.02f);
    EXPECT_LE(peak(b), 0.95f);
    const AudioClipPtr clip = toClip(b, r.name);
    EXPECT_NEAR(clip->length(), r.seconds, 1e-4f);
    EXPECT_EQ(clip->name(), r.name);
    int extremes = 0;
    // Samples at full scale in either direction would point to clipping; a peak of 0.8 stays near
    // 26214.
    for (int16_t s : clip->samples()) extremes += (s >= 32767 || s <= -32767);
    EXPECT_EQ(extremes, 0);
  }
}

TEST(Synth, TonesHaveTheirPitchAndSweep) {
  const Buffer a = tone({.frequency = 440, .duration = 1});
  EXPECT_NEAR(signChanges(a), 880, 2);
  EXPECT_NEAR(peak(a), 0.5f, 1e-3f);

  const Buffer sweep = tone({.wave = Wave::Square, .frequency = 200, .endFrequency = 800, .duration = 1});
  const size_t half = sweep.samples.size() / 2;
  const float ratio = static_cast<float>(signChanges(sweep, half)) / static_cast<float>(signChanges(sweep, 0, half));
  // The halves run 200 to 400 and 400 to 800 Hz, so the second has twice the cycles. A sweep
  // linear in Hz would average 350 and 650, a ratio of about 1.86, and fail.
  EXPECT_NEAR(ratio, 2.0f, 0.1f);  // an octave each half, swept in equal steps

  const Buffer white = noise({.duration = 0.5f});
  const Buffer dark = noise({.duration = 0.5f, .lowPassHz = 500});
  EXPECT_LT(signChanges(dark) * 4, signChanges(white));
  // The filtered noise still reaches the default amplitude, although a low-pass alone would lower
  // it.
  EXPECT_NEAR(peak(dark), 0.5f, 1e-3f);
}

TEST(Synth, EnvelopesShapeAndPartsJoin) {
  // A full-scale square has an absolute value of 1 throughout, so the samples read below show the
  // envelope itself.
  Buffer b = tone({.wave = Wave::Square, .frequency = 100, .duration = 0.5f, .amplitude = 1});
  envelope(b, {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f});
  auto at = [&](float s) { return std::abs(b.samples[static_cast<size_t>(s * 44100)]); };
  EXPECT_NEAR(at(0.05f), 0.5f, 0.01f);  // half-way up the attack
  EXPECT_NEAR(at(0.1f), 1.0f, 0.01f);
  EXPECT_NEAR(at(0.3f), 0.5f, 0.01f);  // sustained
  EXPECT_LT(std::abs(b.samples.back()), 0.01f);

  Buffer d = tone({.wave = Wave::Square, .frequency = 100, .duration = 0.5f, .amplitude = 1});
  decay(d, 0.1f, 0);
  // The decay time is a half-life: half the level is left after 0.1 s.
  EXPECT_NEAR(std::abs(d.samples[static_cast<size_t>(0.1f * 44100)]), 0.5f, 0.01f);

  const Buffer joined = concat({silence(0.1f), tone({.duration = 0.2f})}, 0.05f);
  // The join overlaps by 0.05 s: 0.1 + 0.2 - 0.05 = 0.35.
  EXPECT_EQ(joined.frames(), static_cast<size_t>(std::lround(0.35f * 44100)));
  const Buffer mixed = mix({tone({.duration = 0.2f}), tone({.duration = 0.5f})});
  EXPECT_EQ(mixed.frames(), static_cast<size_t>(std::lround(0.5f * 44100)));

  const Buffer wide = toStereo(tone({.duration = 0.1f}), -1);
  ASSERT_EQ(wide.channels, 2);
  EXPECT_EQ(wide.frames(), static_cast<size_t>(std::lround(0.1f * 44100)));
  // Channels are interleaved, so frame 50 has its left sample at 100 and its right at 101.
  EXPECT_GT(std::abs(wide.samples[2 * 50]), 0);  // left
  EXPECT_EQ(wide.samples[2 * 50 + 1], 0);        // right, panned hard left
  Buffer both = tone({.duration = 0.1f});
  mixInto(both, wide);  // mono grows into stereo
  EXPECT_EQ(both.channels, 2);
}
