// What the goat's and the vehicle's collision handlers share: the push strength, the two operations
// every break uses, the village handling (animals, pedestrians, then the handler's own table of
// smashable cases), the city's pedestrian and street-object steps, and losing the session.
#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "platform/physics/RigidBody.h"
#include "world/SmashSteps.h"

class PlayerCollisionHandler : public eng::Component {
 public:
  float mf_Force = 1000;                                ///< push strength for "FruitBox"
  eng::ForceMode _forceMode = eng::ForceMode::Impulse;  ///< not read: every push is an impulse

  /// The reverse push: a body if missing, drag 0.2, impulse −normalise(v) × forceSpeed.
  void ApplyForceForColliderObj(float forceSpeed, eng::GameObject& colObj);
  void setMassAndAddColliderForObject(eng::GameObject& obj, float mass);

 protected:
  /// The handler's own body velocity now (zero without a body).
  eng::Vec3 velocity() const;

  /// The village handling of a touched piece: sheep and rival goats collapse, pedestrians are
  /// knocked down, anything else goes to the first case of `cases` matching its tag. With
  /// `collapsedRivalsIgnored` a rival goat that already collapsed is left alone.
  void villageCollision(eng::GameObject& piece, std::span<const smash::Case> cases, bool collapsedRivalsIgnored);
  /// The city handling after the handler's own checks: a pedestrian is knocked down, anything
  /// else is a street object broken with `push` (its tag logged first with `logTag`).
  void cityStreetCollision(eng::GameObject& piece, const smash::Push& push, bool logTag);
  /// Loses the session once (water, a fail zone); false when it was already over.
  static bool endSession();

 public:
  static constexpr std::tuple inspected{eng::field("mf_Force", &PlayerCollisionHandler::mf_Force),
                                        eng::field("_forceMode", &PlayerCollisionHandler::_forceMode),
                                        eng::field("velocity", &PlayerCollisionHandler::velocity)};
};
