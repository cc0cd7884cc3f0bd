/*
 * Assembles a jeep and a bike, each as a tree of game objects under one tagged root. The body is a
 * single mesh merged from coloured primitives, while the box collider, seat point, wheel visuals
 * and wheel markers are child objects. Both builders take the same path: the VehicleDef must be
 * final before addWheels reads it, and addWheels must run before the loop that hands the visuals
 * to the motor. Body meshes and paint are made once and shared by all vehicles; wheel meshes are
 * made for each vehicle. Mesh, collider and seat repeat related sizes as plain numbers, so a
 * change to one usually needs the others changed too.
 */
#include "content/Vehicles.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleMotor.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "session/ObjectRotationScript.h"
#include "session/VehicleDrivingController.h"
#include "world/CarCollisionHandler.h"

using eng::Color;
using eng::GameObject;
using eng::Vec3;
namespace m = eng::meshes;

namespace content {

namespace {

// One material serves every body and wheel, since the colours are given to the mesh parts.
// Changing it for one vehicle would change them all.
eng::MaterialPtr paint() {
  static eng::MaterialPtr mat = eng::makeMaterial({.name = "VehiclePaint"});
  return mat;
}

// Both cylinders are turned 90 degrees about Z to lay their axis along X. The hub is 5% wider than
// the tyre so its end faces stand clear of the tyre's: at width 0.3 it is 0.315 wide, 0.0075 proud
// on each side.
eng::MeshPtr wheelMesh(float radius, float width) {
  // A tyre with a hub, axle along X.
  return m::merge(
      {{m::cylinder({.radius = radius, .height = width, .segments = 14, .color = Color::rgb(40, 40, 44)}),
        m::trs({0, 0, 0}, {0, 0, 90}),
        {}},
       {m::cylinder(
            {.radius = radius * 0.55f, .height = width * 1.05f, .segments = 10, .color = Color::rgb(200, 200, 205)}),
        m::trs({0, 0, 0}, {0, 0, 90}),
        {}}},
      "Wheel");
}

// The mesh is built on the first call and shared afterwards. Parts are placed relative to the
// vehicle's root with the front towards +Z, so the bonnet and lamps have positive z and the
// upright spare wheel sits at z -1.85. The hull spans y 0.475 to 1.025, leaving the space below it
// to the wheels.
eng::MeshPtr jeepBody() {
  static eng::MeshPtr mesh = [] {
    const Color olive = Color::rgb(86, 130, 62), dark = Color::rgb(60, 92, 44), metal = Color::rgb(70, 70, 76);
    const Color seat = Color::rgb(120, 72, 40), glass = Color::rgb(170, 210, 230), light = Color::rgb(255, 240, 180);
    return m::merge(
        {
            {m::roundedBox({.size = {1.8f, 0.55f, 3.6f}, .radius = 0.12f, .color = olive}), m::trs({0, 0.75f, 0}), {}},
            {m::box({.size = {1.7f, 0.35f, 1.2f}, .color = dark}), m::trs({0, 1.15f, 1.0f}), {}},  // bonnet
            {m::box({.size = {1.6f, 0.5f, 0.08f}, .color = glass}), m::trs({0, 1.45f, 0.35f}, {-15, 0, 0}), {}},
            {m::box({.size = {1.7f, 0.08f, 0.08f}, .color = metal}), m::trs({0, 1.72f, 0.3f}), {}},
            {m::box({.size = {0.08f, 0.9f, 0.08f}, .color = metal}), m::trs({-0.8f, 1.45f, -0.9f}), {}},  // roll bar
            {m::box({.size = {0.08f, 0.9f, 0.08f}, .color = metal}), m::trs({0.8f, 1.45f, -0.9f}), {}},
            {m::box({.size = {1.7f, 0.08f, 0.08f}, .color = metal}), m::trs({0, 1.9f, -0.9f}), {}},
            {m::box({.size = {0.6f, 0.15f, 0.6f}, .color = seat}), m::trs({-0.4f, 1.1f, -0.2f}), {}},
            {m::box({.size = {0.6f, 0.6f, 0.12f}, .color = seat}), m::trs({-0.4f, 1.35f, -0.5f}), {}},
            {m::box({.size = {0.6f, 0.15f, 0.6f}, .color = seat}), m::trs({0.4f, 1.1f, -0.2f}), {}},
            {m::box({.size = {0.6f, 0.6f, 0.12f}, .color = seat}), m::trs({0.4f, 1.35f, -0.5f}), {}},
            {m::cylinder({.radius = 0.12f, .height = 0.06f, .color = light}),
             m::trs({-0.6f, 0.85f, 1.82f}, {90, 0, 0}),
             {}},
            {m::cylinder({.radius = 0.12f, .height = 0.06f, .color = light}),
             m::trs({0.6f, 0.85f, 1.82f}, {90, 0, 0}),
             {}},
            {m::cylinder({.radius = 0.4f, .height = 0.25f, .color = Color::rgb(40, 40, 44)}),
             m::trs({0, 1.15f, -1.85f}, {90, 0, 0}),
             {}},
            {m::box({.size = {1.9f, 0.18f, 0.25f}, .color = metal}), m::trs({0, 0.55f, 1.85f}), {}},  // bumpers
            {m::box({.size = {1.9f, 0.18f, 0.25f}, .color = metal}), m::trs({0, 0.55f, -1.85f}), {}},
        },
        "Jeep");
  }();
  return mesh;
}

// Built once and shared, like jeepBody, with +Z as the front. The saddle is centred at y 0.98 and
// is 0.12 thick, so its top lies at 1.04; buildBike puts the seat point at that height, and the
// two must move together.
eng::MeshPtr bikeBody() {
  static eng::MeshPtr mesh = [] {
    const Color red = Color::rgb(200, 50, 45), metal = Color::rgb(80, 80, 86), black = Color::rgb(30, 30, 34);
    return m::merge(
        {
            {m::roundedBox({.size = {0.35f, 0.35f, 0.8f}, .radius = 0.1f, .color = red}),
             m::trs({0, 0.75f, 0.15f}),
             {}},
            {m::roundedBox({.size = {0.32f, 0.12f, 0.6f}, .radius = 0.05f, .color = black}),
             m::trs({0, 0.98f, -0.25f}),
             {}},
            {m::cylinder({.radius = 0.04f, .height = 0.8f, .color = metal}), m::trs({0, 0.8f, 0.62f}, {-25, 0, 0}), {}},
            {m::cylinder({.radius = 0.03f, .height = 0.7f, .color = black}), m::trs({0, 1.15f, 0.48f}, {0, 0, 90}), {}},
            {m::box({.size = {0.1f, 0.1f, 0.5f}, .color = metal}), m::trs({0.12f, 0.45f, -0.35f}), {}},
            {m::cylinder({.radius = 0.08f, .height = 0.05f, .color = Color::rgb(255, 240, 180)}),
             m::trs({0, 1.0f, 0.75f}, {90, 0, 0}),
             {}},
            // Foot rests under the rider's hind hooves, either side of the tank.
            {m::box({.size = {0.5f, 0.04f, 0.06f}, .color = metal}), m::trs({0, 0.66f, -0.12f}), {}},
            {m::box({.size = {0.1f, 0.05f, 0.12f}, .color = black}), m::trs({-0.3f, 0.68f, -0.12f}), {}},
            {m::box({.size = {0.1f, 0.05f, 0.12f}, .color = black}), m::trs({0.3f, 0.68f, -0.12f}), {}},
        },
        "Bike");
  }();
  return mesh;
}

// Wheel visuals follow the motor's wheels; the wheel-collider markers are what parking hides.
std::vector<eng::ObjectRef> addWheels(eng::Engine& e, GameObject& root, const eng::VehicleDef& def,
                                      VehicleDrivingController& driving, float width) {
  // One mesh is shared by all wheels of this vehicle, so the radius and width apply to each of
  // them alike.
  auto mesh = wheelMesh(def.wheelRadius, width);
  std::vector<eng::ObjectRef> visuals;
  for (size_t i = 0; i < def.wheels.size(); ++i) {
    // The definition holds the suspension's upper mount. The visual starts one rest length below
    // it, where the wheel hangs on an unloaded spring, while the marker further down stays at the
    // mount itself.
    const Vec3 at = def.wheels[i].position - Vec3(0, def.suspensionRestLength, 0);
    GameObject& w = e.createObject("Wheel" + std::to_string(i), &root);
    w.transform().setLocalPosition(at);
    w.addComponent<eng::MeshRenderer>(mesh, paint());
    visuals.push_back(w);
    GameObject& marker = e.createObject("WheelCollider" + std::to_string(i), &root);
    marker.transform().setLocalPosition(def.wheels[i].position);
    // Markers are appended in wheel order, so index i in this list, in def.wheels and in the
    // returned visuals means the same wheel.
    driving.mc_WheelColliders.push_back(marker);
  }
  return visuals;
}

// Only yaw is applied, so a vehicle starts upright. The builders also set the "Vehicles" tag on
// the collider child, so the tag is found on either object.
GameObject& vehicleRoot(eng::Engine& e, const char* name, Vec3 position, float yaw) {
  GameObject& root = e.createObject(name);
  root.setTag("Vehicles");
  root.transform().setPositionAndRotation(position, eng::quatFromEuler({0, yaw, 0}));
  return root;
}

}  // namespace

GameObject& buildCar(eng::Engine& e, Vec3 position, float yaw) {
  GameObject& root = vehicleRoot(e, "Car", position, yaw);
  root.addComponent<eng::MeshRenderer>(jeepBody(), paint());
  GameObject& chassis = e.createObject("JeepCollider", &root);
  chassis.setTag("Vehicles");
  // The box spans y 0.5 to 1.4 and matches the hull's width of 1.8. The roll bar and the top of
  // the windscreen rise above it, and the bumpers stick out a little, so those parts are visual
  // only.
  chassis.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {1.8f, 0.9f, 3.7f}, .center = {0, 0.95f, 0}});
  // The centre of mass at y 0.45 lies below the collider's underside at 0.5, which helps the jeep
  // resist tipping over in turns.
  root.addComponent<eng::RigidBody>(
      eng::RigidBodyDef{.mass = 900, .linearDrag = 0.05f, .angularDrag = 0.5f, .centerOfMass = Vec3(0, 0.45f, 0)});
  eng::VehicleDef def = eng::VehicleDef::car();
  // Wheels 0 and 1 are the front pair and 2 and 3 the rear, negative x first. The mounts are 1.7
  // apart across and 2.5 apart lengthwise. These positions and the radius must be set before
  // addWheels and the motor receive the definition.
  def.wheels[0].position = {-0.85f, 0.55f, 1.25f};
  def.wheels[1].position = {0.85f, 0.55f, 1.25f};
  def.wheels[2].position = {-0.85f, 0.55f, -1.25f};
  def.wheels[3].position = {0.85f, 0.55f, -1.25f};
  def.wheelRadius = 0.42f;
  GameObject& seat = e.createObject("GoatSitPos", &root);
  // Matches the seat cushion at x -0.4 in jeepBody, whose top is at y 1.175; the point sits 0.025
  // below that.
  seat.transform().setLocalPosition({-0.4f, 1.15f, -0.2f});
  auto& driving = root.addComponent<VehicleDrivingController>();
  driving.isCar = true;
  driving.GoatSitPos = seat;
  const auto wheels = addWheels(e, root, def, driving, 0.3f);
  auto& motor = root.addComponent<eng::VehicleMotor>(def);
  // The count is fixed, so the definition must hold at least four wheels; a fifth would get a
  // visual that is never given to the motor.
  for (int i = 0; i < 4; ++i) motor.setWheelVisual(i, wheels[i]);
  root.addComponent<ObjectRotationScript>();
  root.addComponent<CarCollisionHandler>().mf_Force = 8;
  return root;
}

GameObject& buildBike(eng::Engine& e, Vec3 position, float yaw) {
  GameObject& root = vehicleRoot(e, "Bike", position, yaw);
  root.addComponent<eng::MeshRenderer>(bikeBody(), paint());
  GameObject& frame = e.createObject("BikeCollider", &root);
  frame.setTag("Vehicles");
  // The box is 0.45 wide, reaching x 0.225 on each side, while the foot rests reach 0.35 and the
  // handlebar the same. Those parts therefore lie outside the collider.
  frame.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {0.45f, 0.7f, 1.7f}, .center = {0, 0.8f, 0}});
  root.addComponent<eng::RigidBody>(
      eng::RigidBodyDef{.mass = 180, .linearDrag = 0.05f, .angularDrag = 0.8f, .centerOfMass = Vec3(0, 0.4f, 0)});
  // Unlike the jeep, the bike keeps the wheel positions and radius that the definition comes with,
  // so bikeBody has to fit them.
  eng::VehicleDef def = eng::VehicleDef::bike();
  GameObject& seat = e.createObject("GoatSitPos", &root);
  seat.transform().setLocalPosition({0, 1.04f, -0.32f});  // on the saddle's top
  auto& driving = root.addComponent<VehicleDrivingController>();
  driving.isCar = false;
  driving.GoatSitPos = seat;
  const auto wheels = addWheels(e, root, def, driving, 0.12f);
  auto& motor = root.addComponent<eng::VehicleMotor>(def);
  // Needs at least two wheels in the definition, in the order addWheels made them.
  for (int i = 0; i < 2; ++i) motor.setWheelVisual(i, wheels[i]);
  root.addComponent<ObjectRotationScript>();
  root.addComponent<CarCollisionHandler>().mf_Force = 6;
  return root;
}

}  // namespace content
