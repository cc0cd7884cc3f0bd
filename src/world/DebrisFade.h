// Fades a piece of debris out, then takes it away: how the debris cap removes a piece the player may
// see. The piece keeps moving as it fades; it stops casting a shadow once it is no longer opaque.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace eng {
class MeshRenderer;
}

class DebrisFade final : public eng::Component {
 public:
  static constexpr float kDuration = 0.75f;  ///< seconds from opaque to gone

  void update() override;
  std::string typeName() const override { return "DebrisFade"; }

 private:
  float elapsed_ = 0;
  std::vector<eng::MeshRenderer*> renderers_;
};
