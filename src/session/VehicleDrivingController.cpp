/*
 * Turns the joystick axes into motor input for the vehicle the player is steering, and switches a
 * vehicle between parked and drivable. Each physics step gets the motor through a cached lookup,
 * checks the session state and who is being steered, then passes on either zeros or the axes. The
 * parked flag plays no part in that check: parking works through the motor, the body and the wheel
 * objects.
 */
#include "session/VehicleDrivingController.h"

#include <cmath>

#include "platform/core/DumpWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/Singleton.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleMotor.h"
#include "session/eGAME_STATE.h"

namespace {
eng::InstanceSlot<VehicleDrivingController> gVehicleDrivingController;
}

VehicleDrivingController* VehicleDrivingController::Instance() { return gVehicleDrivingController.get(); }

void VehicleDrivingController::awake() { gVehicleDrivingController.set(this); }

void VehicleDrivingController::onDestroy() { gVehicleDrivingController.clearIf(this); }

void VehicleDrivingController::SetRigidBodyForCar(bool isEnable) {
  parked_ = isEnable;
  if (auto* motor = getComponent<eng::VehicleMotor>()) motor->setParked(isEnable);
  if (auto* rb = getComponent<eng::RigidBody>()) rb->setKinematic(isEnable);
  // A wheel whose object no longer exists is skipped.
  for (const eng::ObjectRef& w : mc_WheelColliders)
    if (eng::GameObject* g = w.get()) g->setActive(!isEnable);
}

eng::VehicleMotor* VehicleDrivingController::motor() {
  // getComponent's answer cannot change while no component or object comes or is marked for
  // destruction, which the engine's structure serial counts.
  const uint64_t serial = engine().structureSerial();
  // A null result is cached as well, so a vehicle without a motor is not searched again until the
  // serial moves.
  if (serial != motorSerial_) {
    motor_ = getComponent<eng::VehicleMotor>();
    motorSerial_ = serial;
  }
  return motor_;
}

void VehicleDrivingController::fixedUpdate() {
  eng::VehicleMotor* motor = this->motor();
  if (!motor) return;
  // Out of play, or while the player is not at this vehicle's wheel, nobody drives it.
  const eGAME_CONTROLLER mine = isCar ? eGAME_CONTROLLER::Car : eGAME_CONTROLLER::Bike;
  if (currentGameState() != eGAME_STATE::PlayState || currentGameController() != mine) {
    // Zeros replace the input of the last driven step once play stops or the player gets off.
    motor->setInput(0, 0);
    return;
  }
  const eng::Input& in = engine().input();
  const float steering = in.axis(eng::StandardAxis::Horizontal);
  const float throttle = in.axis(eng::StandardAxis::Vertical);
  motor->setInput(steering, throttle);
  // Near the centre the roll is put back to 0: steering of 0.05 does so, 0.3 leaves the roll alone
  // here.
  if (std::abs(steering) <= 0.1f) motor->setRoll(0);
}

void VehicleDrivingController::inspect(eng::DumpWriter& out) const {
  out.fields(*this, inspected);
  out.field("isInstance", gVehicleDrivingController.get() == this);
}
