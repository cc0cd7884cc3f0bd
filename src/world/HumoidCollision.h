// On each pedestrian: a knock-down releases the ragdoll, leaves a blood effect, scores a human hit
// and removes the pedestrian 5 s later.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

class HumoidCollision : public eng::Component {
 public:
  const eng::Template* BloodParticle = nullptr;
  eng::ObjectRef _bloodParticle;

  void createBloodParticle();
  void deleteHumoid();
  void inspect(eng::DumpWriter& out) const override;
};
