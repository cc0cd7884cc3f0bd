// On a trigger zone (a bonfire, a patch of grass): switches its effect object on when the player's
// goat enters (known by its controller: sheep, rival goats and props have a "Body" too), or for a
// bonfire also the car's "JeepCollider". Never by tag. Nothing switches the effect off again, so
// each zone blasts once per scene.
#pragma once

#include "platform/core/Component.h"

class BlastEffect : public eng::Component {
 public:
  eng::ObjectRef blastEffect;  ///< inactive until triggered
  bool isBoneFire = false;     ///< "JeepCollider" sets it off too

  void start() override;
  void onTriggerEnter(const eng::Collision& other) override;
  void inspect(eng::DumpWriter& out) const override;
};
