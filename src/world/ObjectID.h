// The identity of a smashable object, on its parent: its kind, the placement it appeared at (for the
// respawn queue), whether its first hit has scored, its effect object, its pieces, and the contact
// timer that makes debris non-solid once the car has kept pushing against it for a while.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "world/eOBJECT_TYPE.h"

class ObjectID final : public eng::Component {
 public:
  // Scene data (set by the template builder).
  eOBJECT_TYPE mObjectType = eOBJECT_TYPE::NONE;
  eng::ObjectRef mg_Particle;               ///< activated on every hit; may be empty
  std::vector<eng::ObjectRef> objChildren;  ///< the pieces, direct children of this object

  // Recorded when the component is created.
  eng::Vec3 mv_ObjectPosition{0};
  eng::Vec3 mv_ObjectRotation{0};  ///< world Euler degrees
  bool mb_ISCollided = false;      ///< the first hit has scored; never cleared

  /// Mass of every piece when the object breaks (divided by 3 while the car is driven).
  /// Restarts the contact timer.
  float getMassBasedOnObjectType();
  /// One reported continuing contact with the player's vehicle.
  void CustomUpdateUpdate();
  /// Switches off the colliders of every piece; the rigid bodies stay.
  void destroyRigidBodiesOfAllChild();

  /// The mass table alone: kinds 1..21 from the table, every other kind 1.
  static float massForKind(eOBJECT_TYPE kind);
  float contactTime() const { return delayTime; }

  void awake() override;
  void inspect(eng::DumpWriter& out) const override;

 private:
  float delayTime = 0;  ///< seconds of contact accumulated
  float RestTime = 4;   ///< threshold of the contact timer

 public:
  static constexpr std::tuple inspected{eng::field("mv_ObjectPosition", &ObjectID::mv_ObjectPosition),
                                        eng::field("mv_ObjectRotation", &ObjectID::mv_ObjectRotation),
                                        eng::field("mb_ISCollided", &ObjectID::mb_ISCollided),
                                        eng::field("mg_Particle", &ObjectID::mg_Particle),
                                        eng::field("objChildren", &ObjectID::objChildren),
                                        eng::field("delayTime", &ObjectID::delayTime),
                                        eng::field("RestTime", &ObjectID::RestTime)};
};
