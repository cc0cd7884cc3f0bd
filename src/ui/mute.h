// The on-screen sound switch: a tap toggles all game audio and remembers the choice ("ISSound").
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

class mute : public eng::Component {
 public:
  eng::TexturePtr Mute;    ///< shown while muted
  eng::TexturePtr Unmute;  ///< shown while sound is on

  void awake() override;
  void update() override;
  void inspect(eng::Inspector& out) const override;

 private:
  void show(const eng::TexturePtr& texture);
};
