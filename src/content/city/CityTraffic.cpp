// The traffic cars: a saloon, a hatchback, a taxi and a van in a few colours, each on its own
// closed route with the path mover and the traffic component.
#include "characters/CarAIMovementController.h"
#include "characters/TrafficQueue.h"
#include "content/city/CityParts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PathMover.h"
#include "platform/render/MeshRenderer.h"

namespace content::city {

namespace {

namespace m = eng::meshes;
using eng::Color;
using eng::MeshPtr;

// The body shape decides the measures that sizeOf returns, and both the mesh and the collider are
// built from those. A new shape needs a case there.
enum class Shape { Saloon, Hatchback, Van };

struct CarStyle {
  Shape shape;
  Color paint;
  // Adds the roof sign and the dark side band in carMesh, and changes nothing else about the car.
  bool taxi = false;
};

// The position in this list is the style number that buildTrafficCar takes, wrapped round at
// seven: 2 and 9 both give the taxi. Reordering it changes which cars the callers get.
const CarStyle kCarStyles[] = {
    {Shape::Saloon, Color::rgb(200, 40, 40)},        {Shape::Hatchback, Color::rgb(40, 96, 190)},
    {Shape::Saloon, Color::rgb(250, 200, 30), true}, {Shape::Van, Color::rgb(236, 236, 232)},
    {Shape::Hatchback, Color::rgb(60, 150, 80)},     {Shape::Saloon, Color::rgb(150, 154, 160)},
    {Shape::Van, Color::rgb(230, 120, 30)},
};

struct Size {
  // cabinOffset moves the cabin along z. The headlights are at +Z, so the negative values set it
  // towards the rear.
  float length, width, bodyH, cabinH, cabinLen, cabinOffset;
};

Size sizeOf(Shape s) {
  switch (s) {
    case Shape::Saloon:
      return {4.2f, 1.8f, 0.65f, 0.55f, 2.2f, -0.2f};
    case Shape::Hatchback:
      return {3.6f, 1.7f, 0.65f, 0.6f, 2.0f, -0.45f};
    case Shape::Van:
      return {4.6f, 1.9f, 0.9f, 0.9f, 3.4f, -0.5f};
  }
  // Reached only by a value outside the enum, which would give a car of size zero.
  return {};
}

MeshPtr carMesh(const CarStyle& st) {
  const Size s = sizeOf(st.shape);
  const Color glass = Color::rgb(110, 150, 180), dark = Color::rgb(34, 34, 38), light = Color::rgb(255, 244, 200),
              tail = Color::rgb(200, 30, 30);
  // The height of the body's underside. buildTrafficCar repeats this 0.35 when it works out the
  // collider's height, so the two must change together.
  const float base = 0.35f;
  std::vector<m::Part> p{
      {m::roundedBox({.size = {s.width, s.bodyH, s.length}, .radius = 0.15f, .color = st.paint}),
       m::trs({0, base + s.bodyH / 2, 0}),
       {}},
      {m::roundedBox({.size = {s.width - 0.15f, s.cabinH, s.cabinLen}, .radius = 0.12f, .color = st.paint}),
       m::trs({0, base + s.bodyH + s.cabinH / 2 - 0.02f, s.cabinOffset}),
       {}},
      // Windows: a band round the cabin.
      {m::box({.size = {s.width - 0.1f, s.cabinH * 0.6f, s.cabinLen - 0.3f}, .color = glass}),
       m::trs({0, base + s.bodyH + s.cabinH * 0.5f, s.cabinOffset}),
       {}},
      {m::box({.size = {s.width - 0.3f, s.cabinH * 0.6f, s.cabinLen + 0.04f}, .color = glass}),
       m::trs({0, base + s.bodyH + s.cabinH * 0.5f, s.cabinOffset}),
       {}},
      {m::box({.size = {s.width + 0.04f, 0.2f, s.length + 0.06f}, .color = dark}), m::trs({0, base + 0.08f, 0}), {}},
  };
  for (float x : {-s.width * 0.32f, s.width * 0.32f}) {
    p.push_back({m::box({.size = {0.35f, 0.15f, 0.05f}, .color = light}),
                 m::trs({x, base + s.bodyH * 0.6f, s.length / 2 + 0.01f}),
                 {}});
    p.push_back({m::box({.size = {0.3f, 0.15f, 0.05f}, .color = tail}),
                 m::trs({x, base + s.bodyH * 0.6f, -s.length / 2 - 0.01f}),
                 {}});
  }
  for (float x : {-s.width / 2 + 0.05f, s.width / 2 - 0.05f})
    for (float z : {-s.length * 0.32f, s.length * 0.32f}) {
      // The cylinder is turned by 90 about Z to lay its axis across the car. Radius and centre
      // height are both 0.36, so the tyre just touches the road.
      p.push_back({m::cylinder({.radius = 0.36f, .height = 0.26f, .segments = 12, .color = dark}),
                   m::trs({x, 0.36f, z}, {0, 0, 90}),
                   {}});
      // The hub is 0.02 longer than the tyre, so it stands out by 0.01 at each end instead of
      // being hidden inside.
      p.push_back({m::cylinder({.radius = 0.2f, .height = 0.28f, .segments = 8, .color = Color::rgb(190, 190, 196)}),
                   m::trs({x, 0.36f, z}, {0, 0, 90}),
                   {}});
    }
  if (st.taxi) {
    // The sign's underside meets the cabin's roof: on the saloon both are at 1.53.
    p.push_back({m::box({.size = {0.7f, 0.2f, 0.3f}, .color = Color::rgb(250, 250, 240)}),
                 m::trs({0, base + s.bodyH + s.cabinH + 0.08f, s.cabinOffset}),
                 {}});
    p.push_back({m::box({.size = {s.width + 0.02f, 0.12f, s.length * 0.5f}, .color = dark}),
                 m::trs({0, base + s.bodyH * 0.45f, 0}),
                 {}});
  }
  return m::merge(p, "trafficcar");
}

MeshPtr meshFor(int style) {
  // The meshes are made together at the first call, and cars of one style then share theirs.
  static std::vector<MeshPtr> meshes = [] {
    std::vector<MeshPtr> v;
    for (const CarStyle& s : kCarStyles) v.push_back(carMesh(s));
    return v;
  }();
  // The cast to an unsigned type keeps the index in range even for a negative style.
  // buildTrafficCar repeats the same sum, so that a car's collider fits its mesh.
  return meshes[static_cast<size_t>(style) % meshes.size()];
}

}  // namespace

eng::GameObject& buildTrafficCar(eng::Engine& e, eng::GameObject* parent, const std::string& pathName, int style) {
  // One material serves all the cars, as their colours are part of the meshes.
  static eng::MaterialPtr paint = eng::makeMaterial({.name = "TrafficPaint"});
  const CarStyle& st = kCarStyles[static_cast<size_t>(style) % std::size(kCarStyles)];
  const Size s = sizeOf(st.shape);
  eng::GameObject& car = e.createObject("TrafficCar", parent);
  car.setTag("Car");
  car.addComponent<eng::MeshRenderer>(meshFor(style), paint);
  const float height = 0.35f + s.bodyH + s.cabinH;
  // Down to the wheels' bottoms: a wreck comes to rest on its tyres, not sunk into the road.
  constexpr float kClearance = 0.02f;
  // For the saloon the height is 0.35 + 0.65 + 0.55 = 1.55, and the box spans 0.02 to 1.55. The
  // small clearance keeps its bottom off the ground's surface at y = 0 while the car drives.
  car.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {s.width, height - kClearance, s.length},
                                                         .center = {0, (height + kClearance) / 2, 0}});
  // No position is set in this function. The mover takes the car round the named route and turns
  // it by yaw alone, so it stays upright.
  car.addComponent<eng::PathMover>(
      eng::PathMoverDef{.pathName = pathName, .speed = 7, .loop = eng::PathLoop::Loop, .facing = eng::PathFacing::Yaw});
  car.addComponent<CarAIMovementController>();
  car.addComponent<TrafficQueue>();
  return car;
}

}  // namespace content::city
