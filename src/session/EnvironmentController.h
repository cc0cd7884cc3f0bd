// Shows three of the scene's eight environment sets and hides the others, by a name "ENV0" to "ENV7".
#pragma once

#include <array>
#include <string>

#include "platform/core/Component.h"

class EnvironmentController : public eng::Component {
 public:
  static EnvironmentController* Instance();

  std::array<eng::ObjectRef, 8> ENV_Sets;

  void SetToActiveDeactive(const std::string& name);
  void inspect(eng::DumpWriter& out) const override;
};

/// A trigger zone that switches the environment to the set named like the zone's own object
/// ("ENV3") when the player's goat (known by its controller) or car ("JeepCollider") enters it.
class EnvironmentZone : public eng::Component {
 public:
  void onTriggerEnter(const eng::Collision& other) override;
};
