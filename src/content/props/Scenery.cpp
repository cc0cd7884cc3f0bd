#include "content/props/Scenery.h"

#include <cmath>

#include "content/props/Pieces.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace content::props {

float yawFacing(Vec2 facing) { return std::atan2(-facing.x, -facing.y) * kLayoutDegreesPerRadian; }

eng::GameObject& Context::prop(const std::string& name, const MeshPtr& mesh, Vec3 pos, float yaw, Vec3 scale,
                               eng::GameObject* parent, const eng::MaterialPtr& material) {
  eng::GameObject& o = e.createObject(name, parent ? parent : &root);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalEulerAngles({0, yaw, 0});
  o.transform().setLocalScale(scale);
  o.addComponent<eng::MeshRenderer>(mesh, material ? material : painted);
  return o;
}

void Context::solid(eng::GameObject& o, Vec3 size, Vec3 center) {
  o.setTag("Static");
  o.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = size, .center = center});
}

eng::GameObject& Context::group(const std::string& name, eng::GameObject* parent) {
  return e.createObject(name, parent ? parent : &root);
}

void buildBoundary(Context& c, Vec2 min, Vec2 max) {
  // 20 m thick, so a body pushed a little way into a wall is pushed back out of the face it came
  // through, never out of the far one; and deep, so nothing below the ground passes under it (the
  // old walls, 2 m thick and 10 m deep, let a goat that had sunk through the rim's hills run under
  // them and out of the world).
  constexpr float kThick = 20, kBottom = -60, kTop = 80;
  eng::GameObject& edge = c.group("Boundary");
  const float h = kTop - kBottom, y = (kTop + kBottom) / 2;
  const float sx = max.x - min.x + 2 * kThick, sz = max.y - min.y + 2 * kThick;
  const Vec2 mid = (min + max) * 0.5f;
  const struct {
    Vec3 pos, size;
  } walls[] = {{{max.x + kThick / 2, y, mid.y}, {kThick, h, sz}},
               {{min.x - kThick / 2, y, mid.y}, {kThick, h, sz}},
               {{mid.x, y, max.y + kThick / 2}, {sx, h, kThick}},
               {{mid.x, y, min.y - kThick / 2}, {sx, h, kThick}}};
  for (const auto& w : walls) {
    eng::GameObject& o = c.e.createObject("BoundaryWall", &edge);
    o.transform().setPosition(w.pos);
    c.solid(o, w.size);
  }
}

}  // namespace content::props
