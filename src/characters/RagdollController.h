// A pedestrian's ragdoll and freeze: animated and rigid while the player is within 40 units, frozen
// beyond, and a limp ragdoll for good once hit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class RagdollController : public eng::Component {
 public:
  bool _bISCollision = false;
  eng::ObjectRef LookAtObj;  ///< "CamLookAt"
  bool b_ISAnimating = true;

  void EnableRagdoll();
  void disableRagdoll();
  void disableMovement();
  void enableMovement();

  void start() override;
  void update() override;

  static constexpr std::tuple inspected{eng::field("_bISCollision", &RagdollController::_bISCollision),
                                        eng::field("LookAtObj", &RagdollController::LookAtObj),
                                        eng::field("b_ISAniamting", &RagdollController::b_ISAnimating)};
};
