// The driving component of a drivable vehicle (the car or the bike): parks and unparks it, holds the
// goat's seat point, and feeds the vehicle motor from the joystick each physics step while the
// player controls this vehicle in play (zero input otherwise). The one created last is the shared
// instance.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"

namespace eng {
class VehicleMotor;
}

class VehicleDrivingController : public eng::Component {
 public:
  static VehicleDrivingController* Instance();

  eng::ObjectRef GoatSitPos;                      ///< where the goat sits
  bool isCar = true;                              ///< false on the bike
  std::vector<eng::ObjectRef> mc_WheelColliders;  ///< hidden while parked

  /// true parks the vehicle (kinematic body, wheels hidden and off); false makes it drivable.
  void SetRigidBodyForCar(bool isEnable);
  /// Parked by SetRigidBodyForCar(true): nobody drives it.
  bool parked() const { return parked_; }

  void awake() override;
  void fixedUpdate() override;
  void onDestroy() override;
  void inspect(eng::DumpWriter& out) const override;

  static constexpr std::tuple inspected{eng::field("isCar", &VehicleDrivingController::isCar),
                                        eng::field("parked", &VehicleDrivingController::parked),
                                        eng::field("GoatSitPos", &VehicleDrivingController::GoatSitPos)};

 private:
  /// This vehicle's motor, as getComponent finds it, looked up again only after the scene changed.
  eng::VehicleMotor* motor();

  bool parked_ = false;
  eng::VehicleMotor* motor_ = nullptr;
  uint64_t motorSerial_ = 0;  // structure serials start above 0
};
