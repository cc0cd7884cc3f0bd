#include "content/Sounds.h"

#include "content/art/ArtCache.h"
#include "platform/audio/Synth.h"

using namespace eng;
using namespace eng::synth;

namespace content::sounds {

namespace {
// Made once per process, and once for all while the art cache file is in use (its key is the
// making function's name).
template <class F>
AudioClipPtr cached(AudioClipPtr& slot, const char* key, F make) {
  if (slot) return slot;
  const std::string k = std::string("sound ") + key;
  slot = art::keptSound(k);
  if (!slot) {
    slot = make();
    if (slot) art::keepSound(k, *slot);
  }
  return slot;
}
}  // namespace

AudioClipPtr click() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    Buffer b = shaped(
        tone({.wave = Wave::Square, .frequency = 1900, .endFrequency = 1100, .duration = 0.035f, .amplitude = 0.35f}),
        {.attack = 0.001f, .decay = 0.02f, .sustain = 0, .release = 0.01f});
    lowPass(b, 5000);
    return toClip(b, "ButtonClick");
  });
}

AudioClipPtr hitSteel() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    // A struck metal sheet: a few inharmonic partials ringing down, over a short noise strike.
    Buffer ring = mix({decayed(tone({.frequency = 620, .duration = 0.6f, .amplitude = 0.35f}), 0.12f),
                       decayed(tone({.frequency = 1730, .duration = 0.6f, .amplitude = 0.2f}), 0.07f),
                       decayed(tone({.frequency = 3110, .duration = 0.6f, .amplitude = 0.12f}), 0.04f)});
    Buffer strike = decayed(noise({.duration = 0.05f, .amplitude = 0.5f, .seed = 7}), 0.01f);
    highPass(strike, 2000);
    mixInto(ring, strike);
    normalize(ring, 0.8f);
    return toClip(ring, "HitSteel");
  });
}

AudioClipPtr hitBox() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    // Cardboard and thin wood: a dull thump with a papery rattle.
    Buffer thump = decayed(noise({.duration = 0.25f, .amplitude = 0.8f, .lowPassHz = 400, .seed = 3}), 0.05f);
    Buffer body = decayed(tone({.frequency = 140, .endFrequency = 90, .duration = 0.25f, .amplitude = 0.5f}), 0.06f);
    Buffer rattle = decayed(noise({.duration = 0.15f, .amplitude = 0.3f, .lowPassHz = 3000, .seed = 4}), 0.03f);
    Buffer b = mix({thump, body});
    mixInto(b, rattle, 0.02f);
    normalize(b, 0.8f);
    return toClip(b, "HitBox");
  });
}

AudioClipPtr hitWood() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    // A knock on a plank: a resonant band of noise and a woody tone that dies fast.
    Buffer knock = decayed(noise({.duration = 0.3f, .amplitude = 0.9f, .seed = 11}), 0.03f);
    bandPass(knock, 900, 3);
    Buffer tonePart = decayed(
        tone({.wave = Wave::Triangle, .frequency = 320, .endFrequency = 260, .duration = 0.3f, .amplitude = 0.5f}),
        0.05f);
    Buffer b = mix({knock, tonePart});
    normalize(b, 0.8f);
    return toClip(b, "HitWood");
  });
}

AudioClipPtr hitTrafficLight() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    // A hollow metal pole: a low clang with a long hum and a high ping.
    Buffer clang = mix({decayed(tone({.frequency = 210, .duration = 0.9f, .amplitude = 0.4f}), 0.25f),
                        decayed(tone({.frequency = 577, .duration = 0.9f, .amplitude = 0.25f}), 0.15f),
                        decayed(tone({.frequency = 1490, .duration = 0.9f, .amplitude = 0.15f}), 0.05f)});
    Buffer hit = decayed(noise({.duration = 0.04f, .amplitude = 0.6f, .lowPassHz = 2500, .seed = 21}), 0.01f);
    mixInto(clang, hit);
    normalize(clang, 0.8f);
    return toClip(clang, "HitTrafficLight");
  });
}

AudioClipPtr onHit() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    Buffer b = decayed(noise({.duration = 0.2f, .amplitude = 0.7f, .lowPassHz = 800, .seed = 5}), 0.04f);
    normalize(b, 0.7f);
    return toClip(b, "OnHit");
  });
}

AudioClipPtr goatNoise() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    // A bleat: a buzzy voice with a fast wobble, shaped by vowel-like resonances.
    Buffer voice = tone({.wave = Wave::Saw,
                         .frequency = 330,
                         .endFrequency = 290,
                         .duration = 0.75f,
                         .amplitude = 0.5f,
                         .vibratoHz = 22,
                         .vibratoDepth = 0.05f});
    Buffer bleat = formants(voice, {{700, 6, 1.0f}, {1150, 7, 0.7f}, {2600, 8, 0.35f}});
    envelope(bleat, {.attack = 0.04f, .decay = 0.15f, .sustain = 0.75f, .release = 0.2f});
    normalize(bleat, 0.75f);
    return toClip(bleat, "GoatNoise");
  });
}

AudioClipPtr walk() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    Buffer step = decayed(noise({.duration = 0.12f, .amplitude = 0.4f, .lowPassHz = 600, .seed = 9}), 0.02f);
    return toClip(concat({step, step}, 0.15f), "Walk");
  });
}

AudioClipPtr achievementJingle() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    // A rising fanfare: C E G C', a held chord at the end.
    const float C = noteHz(72), E = noteHz(76), G = noteHz(79), C2 = noteHz(84);
    Buffer lead = melody({{C, 0.12f}, {E, 0.12f}, {G, 0.12f}, {C2, 0.5f}}, {.wave = Wave::Triangle, .amplitude = 0.45f},
                         {.attack = 0.005f, .decay = 0.05f, .sustain = 0.7f, .release = 0.08f});
    Buffer pad =
        shaped(mix({tone({.wave = Wave::Square, .frequency = C, .duration = 0.9f, .amplitude = 0.08f, .duty = 0.25f}),
                    tone({.wave = Wave::Square, .frequency = G, .duration = 0.9f, .amplitude = 0.06f, .duty = 0.25f})}),
               {.attack = 0.3f, .decay = 0.2f, .sustain = 0.6f, .release = 0.3f});
    Buffer b = lead;
    mixInto(b, pad, 0.36f);
    lowPass(b, 6000);
    normalize(b, 0.8f);
    return toClip(b, "Achievement");
  });
}

AudioClipPtr ambientLoop() {
  static AudioClipPtr c;
  return cached(c, __func__, [] {
    // C, A minor, F, G: each chord three seconds, swelling in and out so the loop joins softly.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const float len = 3.0f;
    Buffer b = silence(len * 4);
    for (int i = 0; i < 4; ++i) {
      std::vector<Buffer> voices;
      voices.reserve(3);
      for (int k = 0; k < 3; ++k)
        voices.push_back(tone({.wave = Wave::Sine,
                               .frequency = noteHz(chords[i][k]),
                               .duration = len,
                               .amplitude = 0.12f,
                               .vibratoHz = 4.5f,
                               .vibratoDepth = 0.002f}));
      voices.push_back(
          tone({.wave = Wave::Triangle, .frequency = noteHz(chords[i][0] - 12), .duration = len, .amplitude = 0.1f}));
      mixInto(b, shaped(mix(voices), {.attack = 0.7f, .decay = 0.4f, .sustain = 0.8f, .release = 0.9f}),
              len * static_cast<float>(i));
    }
    // A few bell notes on top.
    const Buffer bells = melody(
        {{noteHz(79), 1.5f}, {noteHz(76), 1.5f}, {noteHz(72), 3.0f}, {0, 1.5f}, {noteHz(74), 1.5f}, {noteHz(71), 3.0f}},
        {.wave = Wave::Sine, .amplitude = 0.07f}, {.attack = 0.01f, .decay = 0.6f, .sustain = 0.2f, .release = 0.5f});
    mixInto(b, bells, 0);
    lowPass(b, 3000);
    normalize(b, 0.5f);
    return toClip(b, "AmbientLoop");
  });
}

}  // namespace content::sounds
