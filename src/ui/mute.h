// The on-screen sound switch: a tap toggles all game audio and remembers the choice ("ISSound").
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Texture.h"

class mute : public eng::Component {
 public:
  eng::TexturePtr Mute;    ///< shown while muted
  eng::TexturePtr Unmute;  ///< shown while sound is on
  /// The switch's label (a text on the button), worded for each state; none: the pictures say it.
  eng::ObjectRef label;
  std::string muteText = "Sound off", unmuteText = "Sound on";

  void awake() override;
  void update() override;
  void inspect(eng::DumpWriter& out) const override;

 private:
  void show(const eng::TexturePtr& texture);
};
