// The game's music: a looping clip on this object's AudioSource, played from the start at the
// player's music volume (scaled down to sit under the effects) and following that option live.
// Muting is the master volume's, as for every sound.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class AmbientMusic : public eng::Component {
 public:
  eng::AudioClipPtr mMusicClip;
  /// The source's volume at 100 % music volume.
  float mf_Level = 0.35f;

  void start() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;

 private:
  float applied_ = -1;
};
