// On a glowing marker: gone 0.1 s after the player's goat touches it. Markers are not shown at all
// once the player has completed a task counter ("LevelDone" stored as 1 when the scene starts).
#pragma once

#include "platform/core/Component.h"

class GlowEffectController : public eng::Component {
 public:
  void awake() override;
  void onTriggerEnter(const eng::Collision& other) override;
  void inspect(eng::DumpWriter& out) const override;

 private:
  bool touched_ = false;
};
