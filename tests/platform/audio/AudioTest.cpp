// Sources and the audio system, mostly without a device (as headless runs and tests are): what
// would sound is kept by the clips' lengths. Two cases open SDL's dummy driver and a missing one.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Install.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "support/TestConfig.h"

using namespace eng;

namespace {

// Drives audio sources through an engine and compares what the sources say of themselves with what
// the audio system reports under their ids. The fixture's cases install audio with the device flag
// off, so sound ends only through simulated time: ticks add up until a clip's length is reached.
// The device cases pick an SDL driver first and install audio afterwards, then check the same
// calls against SDL_mixer or the silent fallback. Warnings are checked by counting log lines,
// which shows that they are not repeated.
AudioClipPtr beep(const char* name, float seconds) {
  return synth::toClip(synth::tone({.frequency = 660, .duration = seconds, .amplitude = 0.3f}), name);
}

// Counts matching lines, not matches: each comparison adds 0 or 1, so a line holding the text
// twice still counts once.
int lines(Engine& e, std::string_view text) {
  int n = 0;
  for (const auto& l : e.log().lines()) n += l.find(text) != std::string::npos;
  return n;
}

class Headless : public ::testing::Test {
 protected:
  Headless() : e(quiet()) {
    installAudio(e, false);
    sys = e.system<AudioSystem>();
    sfx = &e.createObject("Sound").addComponent<AudioSource>();
    jingle = &e.createObject("Achievement").addComponent<AudioSource>();
  }
  // Advances simulated time in whole ticks. The small margin stops rounding in the summed t from
  // adding a tick: run(0.1f) ticks at t = 0 and 0.05, then ends.
  void run(float seconds, float dt = 0.05f) {
    for (float t = 0; t + 1e-4f < seconds; t += dt) e.tick(dt);
  }

  Engine e;
  // These three point at things that live in the engine and own nothing; jingle must not be used
  // once its object has been destroyed.
  AudioSystem* sys;
  AudioSource* sfx;
  AudioSource* jingle;
  AudioClipPtr hit = beep("Hit", 0.5f);
  AudioClipPtr click = beep("Click", 0.05f);
  AudioClipPtr tune = beep("Jingle", 2.0f);
};

}  // namespace

TEST_F(Headless, OneShotsOverlapAndStopOnlyTheirSource) {
  sfx->playOneShot(hit);
  run(0.1f);
  sfx->playOneShot(hit, 0.5f);
  jingle->playOneShot(tune);
  EXPECT_EQ(sys->playingCount(sfx->id()), 2);  // the second hit did not cut the first
  EXPECT_EQ(sfx->oneShotCount(), 2);

  // The jingle is stopped before its end; the hits play on.
  jingle->stop();
  EXPECT_FALSE(jingle->isPlaying());
  EXPECT_TRUE(sfx->isPlaying());
  EXPECT_EQ(sys->playingCount(sfx->id()), 2);

  // The second hit began at 0.1 s and so lasts to 0.6 s: one sound is left at 0.55 s and none at
  // 0.7 s.
  run(0.45f);  // 0.55 s: the first hit is over
  EXPECT_EQ(sys->playingCount(sfx->id()), 1);
  run(0.15f);
  EXPECT_FALSE(sfx->isPlaying());

  // Starts are kept in order even after their sounds ended or were stopped, so index 1 is the
  // second hit.
  ASSERT_EQ(sys->recentStarts().size(), 3u);
  EXPECT_EQ(sys->recentStarts()[1].clip->name(), "Hit");
  EXPECT_FLOAT_EQ(sys->recentStarts()[1].volume, 0.5f);
  EXPECT_TRUE(sys->recentStarts()[1].oneShot);
  EXPECT_EQ(lines(e, "audio:"), 1);  // the missing device, said once
  EXPECT_EQ(lines(e, "no audio device"), 1);
  EXPECT_FALSE(sys->hasDevice());
}

TEST_F(Headless, PlayRestartsTheSourcesOwnClipOnly) {
  sfx->setClip(tune);
  sfx->setLoop(true);
  sfx->play();
  sfx->playOneShot(click);
  sfx->play();  // restarts the loop, leaves the click
  // One loop and one click; a second copy of the loop would make three.
  EXPECT_EQ(sys->playingCount(sfx->id()), 2);
  EXPECT_TRUE(sys->isPlaying(sfx->id(), "Click"));
  run(5);
  EXPECT_TRUE(sys->isPlaying(sfx->id(), "Jingle"));  // a loop outlasts its length
  EXPECT_FALSE(sys->isPlaying(sfx->id(), "Click"));
  sfx->stop();
  EXPECT_FALSE(sfx->isPlaying());
  // Both play() calls count, the one-shot does not.
  EXPECT_EQ(sfx->playCount(), 2);
}

TEST_F(Headless, MasterVolumeReadsBackWhatWasSet) {
  EXPECT_EQ(sys->masterVolume(), 1.0f);
  // Values outside 0 to 1 are clamped: 3 reads back as 1 and -1 as 0.
  for (auto [set, read] : {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {0.25f, 0.25f}, {3.0f, 1.0f}, {-1.0f, 0.0f}}) {
    sys->setMasterVolume(set);
    EXPECT_EQ(sys->masterVolume(), read);
  }
  sys->setMasterVolume(0);
  sfx->playOneShot(click);  // muted sounds still count as played
  EXPECT_EQ(sfx->oneShotCount(), 1);
}

TEST_F(Headless, ChannelsGrowThenTheOldestSoundIsCut) {
  // No tick runs in this test, so no sound can end by its length; only the channel limit removes
  // any.
  for (int i = 0; i < 40; ++i) sfx->playOneShot(hit);
  EXPECT_GE(sys->channelCount(), 40);
  EXPECT_EQ(sys->playingCount(), 40);
  jingle->playOneShot(tune);
  for (int i = 0; i < 40; ++i) sfx->playOneShot(hit);
  EXPECT_EQ(sys->channelCount(), AudioSystemDef{}.maxChannels);
  EXPECT_EQ(sys->playingCount(), AudioSystemDef{}.maxChannels);
  // The jingle is the 41st of 81 starts. It survives as long as the limit cuts no more than the 40
  // hits before it.
  EXPECT_TRUE(jingle->isPlaying());  // not among the oldest
}

TEST_F(Headless, SwitchedOffOrDestroyedSourcesFallSilent) {
  sfx->playOneShot(hit);
  jingle->playOneShot(tune);
  sfx->setEnabled(false);
  EXPECT_FALSE(sfx->isPlaying());
  // A disabled source ignores the call, so the count stays at 1.
  sfx->playOneShot(hit);
  EXPECT_EQ(sfx->oneShotCount(), 1);
  e.destroy(jingle->gameObject());
  // Destruction waits for the end of a frame, hence the tick before the count.
  e.tick(0.05f);
  EXPECT_EQ(sys->playingCount(), 0);

  AudioSource& bare = e.createObject("Bare").addComponent<AudioSource>();
  bare.play();
  bare.playOneShot(nullptr);
  // Two clipless calls, one warning.
  EXPECT_EQ(lines(e, "without a clip"), 1);
}

namespace {
// Points SDL at one audio driver for the life of the object.
struct AudioDriver {
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};
}  // namespace

TEST(AudioDevice, DummyDeviceConvertsOncePlaysAndStops) {
  // Declared before the engine, so the variable is set when audio opens and is removed only after
  // the engine is gone.
  AudioDriver driver("dummy");
  Engine e(quiet());
  installAudio(e, true);
  AudioSystem& sys = *e.system<AudioSystem>();
  if (!sys.hasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_EQ(lines(e, "no audio device"), 0);

  AudioSource& a = e.createObject("A").addComponent<AudioSource>();
  AudioSource& b = e.createObject("B").addComponent<AudioSource>();
  const AudioClipPtr hit = beep("Hit", 1.0f);
  const AudioClipPtr stereo = synth::toClip(
      [] {
        synth::Buffer s = synth::toStereo(synth::tone({.duration = 1, .sampleRate = 22050}));
        return s;
      }(),
      "Wide");
  a.playOneShot(hit);
  a.playOneShot(hit);
  b.playOneShot(stereo);
  EXPECT_EQ(sys.cachedClips(), 2u);  // the hit converted once
  EXPECT_EQ(sys.playingCount(a.id()), 2);
  sys.setMasterVolume(0);
  // An argument of -1 only queries SDL_mixer's volume and changes nothing.
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  sys.setMasterVolume(1);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  a.stop();
  EXPECT_FALSE(a.isPlaying());
  EXPECT_TRUE(b.isPlaying());
}

TEST(AudioDevice, FailedStartFallsBackToSilenceWithOneLine) {
  AudioDriver driver("no-such-driver");
  Engine e(quiet());
  installAudio(e, true);
  AudioSystem& sys = *e.system<AudioSystem>();
  EXPECT_FALSE(sys.hasDevice());
  AudioSource& a = e.createObject("A").addComponent<AudioSource>();
  a.playOneShot(beep("Hit", 0.2f));
  EXPECT_TRUE(a.isPlaying());
  // Neither a volume change nor a tick may log the missing device again.
  sys.setMasterVolume(0);
  e.tick(0.05f);
  EXPECT_EQ(lines(e, "audio:"), 1);
  EXPECT_EQ(lines(e, "no audio device ("), 1);
}
