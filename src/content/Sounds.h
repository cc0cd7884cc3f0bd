// The game's sound effects, synthesized on first use and shared.
#pragma once

#include "platform/audio/AudioClip.h"

namespace content::sounds {

eng::AudioClipPtr click();
eng::AudioClipPtr hitSteel();
eng::AudioClipPtr hitBox();
eng::AudioClipPtr hitWood();
eng::AudioClipPtr hitTrafficLight();
eng::AudioClipPtr onHit();
eng::AudioClipPtr goatNoise();
eng::AudioClipPtr walk();
eng::AudioClipPtr achievementJingle();
/// A quiet pad of four chords, twelve seconds, that loops without a seam: the menu's and the
/// sessions' music.
eng::AudioClipPtr ambientLoop();

}  // namespace content::sounds
