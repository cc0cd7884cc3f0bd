// The world's floor below the floor: whatever falls past the kill depth is dealt with instead of
// falling for ever. Loose bodies (debris, knocked-over things) are removed; the goat or a vehicle
// down there ends the session the way a fall into a fail zone or water does, once, and the fallen
// vehicle is held still so it does not sink on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

class KillDepthGuard : public eng::Component {
 public:
  static constexpr float kKillDepth = -100;  ///< well below any ground, above nothing that matters
  static constexpr int kSweepFrames = 30;    ///< loose bodies are looked at every this many frames

  /// The vehicles of the scene (scene data).
  eng::ObjectRef mg_Car, mg_Bike;

  void lateUpdate() override;

  /// Runs the checks now (also used by tests); returns how many loose bodies went.
  int sweep();

 private:
  void endSession();
  bool goatFallen_ = false, carFallen_ = false, bikeFallen_ = false;
  int frames_ = 0;
  int removed_ = 0;

 public:
  static constexpr std::tuple inspected{eng::field("mg_Car", &KillDepthGuard::mg_Car),
                                        eng::field("mg_Bike", &KillDepthGuard::mg_Bike),
                                        eng::field("removed", &KillDepthGuard::removed_)};
};
