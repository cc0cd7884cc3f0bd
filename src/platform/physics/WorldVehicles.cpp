// Vehicles in the world: the motors stepped before and after each physics step.
#include "platform/core/Engine.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/VehicleMotor.h"

namespace eng {
namespace physics {

void WorldImpl::addVehicle(VehicleMotor& v) {
  if (v.listIndex >= 0) return;
  v.listIndex = static_cast<int>(vehicles.size());
  vehicles.push_back(&v);
}

void WorldImpl::removeVehicle(VehicleMotor& v) {
  if (v.listIndex < 0) return;
  v.unbuild();
  VehicleMotor* last = vehicles.back();
  vehicles[v.listIndex] = last;
  last->listIndex = v.listIndex;
  vehicles.pop_back();
  v.listIndex = -1;
}

}  // namespace physics

}  // namespace eng
