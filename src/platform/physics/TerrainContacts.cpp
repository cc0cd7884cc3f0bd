// Contacts of boxes and convex hulls with a height field, found from the shape's corners rather
// than by Bullet's general test against each triangle under it.
//
// Bullet meets a convex shape and a height field by building every triangle under the shape's box
// and running a full convex test (GJK, often EPA) against each one, with an algorithm made and freed
// per triangle and step. With hundreds of loose pieces on the village ground that was nearly half
// of a step. Here each corner of a box or hull is tested against the plane of the ground triangle
// beneath it: the ground is gentle hills made of cells larger than most pieces, so a piece lies on
// its corners (a spike of the ground narrower than a piece could poke into its face). Spheres and
// capsules keep Bullet's test, which is cheaper for them and exact on a peak.
//
// A body that has not been thrown yet (its state's `hasFlown`: never faster than kFlyingSpeed)
// keeps Bullet's test too: the pieces of a smashed fence or cart stand partly sunk into the
// ground, and Bullet's way of pushing them out topples them as players know it; pushed straight up
// along the ground's normal they would stand. Once a piece flies or falls it meets the ground at
// its corners.
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

#include "platform/physics/ClosedFormContacts.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng::physics {

namespace {

/// The ground under `p` (in the field's own frame): the plane of its triangle, split as Bullet
/// splits a cell. False outside the field.
bool groundPlane(const TerrainShape& field, const btVector3& p, btVector3& normal, btVector3& onPlane) {
  const btVector3& s = field.getLocalScaling();
  const float gx = p.x() / s.x() + 0.5f * static_cast<float>(field.columns() - 1);
  const float gz = p.z() / s.z() + 0.5f * static_cast<float>(field.rows() - 1);
  if (!(gx >= 0 && gz >= 0 && gx < static_cast<float>(field.columns() - 1) &&
        gz < static_cast<float>(field.rows() - 1)))
    return false;
  const int i = static_cast<int>(gx), j = static_cast<int>(gz);
  btVector3 a, b, c;
  if ((gx - static_cast<float>(i)) + (gz - static_cast<float>(j)) <= 1) {
    field.getVertex(i, j, a);
    field.getVertex(i + 1, j, b);
    field.getVertex(i, j + 1, c);
  } else {
    field.getVertex(i + 1, j, a);
    field.getVertex(i + 1, j + 1, b);
    field.getVertex(i, j + 1, c);
  }
  normal = (c - a).cross(b - a);
  const float len = normal.length();
  if (len < 1e-9f) return false;
  normal /= len;
  if (normal.y() < 0) normal = -normal;
  onPlane = a;
  return true;
}

class ConvexTerrainAlgorithm final : public ClosedFormAlgorithm {
 public:
  using ClosedFormAlgorithm::ClosedFormAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper* convexWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* fieldWrap = swapped_ ? body0 : body1;
    const ObjectTag* tag = tagOf(convexWrap->getCollisionObject());
    if (tag && tag->body && !tag->body->state().hasFlown) {
      static btConvexConcaveCollisionAlgorithm::CreateFunc plain;
      static btConvexConcaveCollisionAlgorithm::SwappedCreateFunc swapped;
      if (swapped_)
        runBullets(swapped, body0, body1, info, out);
      else
        runBullets(plain, body0, body1, info, out);
      return;
    }
    dropBullets();
    const auto& field = *static_cast<const TerrainShape*>(fieldWrap->getCollisionShape());
    const btTransform& fieldTr = fieldWrap->getWorldTransform();
    const btTransform& convexTr = convexWrap->getWorldTransform();
    // The convex shape in the field's frame.
    const btTransform rel = fieldTr.inverseTimes(convexTr);
    out->setPersistentManifold(manifold_);

    // A point of the shape with the rounding `radius` around it, in the shape's own frame.
    auto test = [&](const btVector3& local, float radius) {
      const btVector3 p = rel(local);
      btVector3 n, onPlane;
      if (!groundPlane(field, p, n, onPlane)) return;
      const float distance = n.dot(p - onPlane) - radius;
      if (distance > manifold_->getContactBreakingThreshold()) return;
      const btVector3 onGround = p - n * (distance + radius);
      out->addContactPoint(fieldTr.getBasis() * n, fieldTr(onGround), distance);
    };

    const btCollisionShape* shape = convexWrap->getCollisionShape();
    switch (shape->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        for (int k = 0; k < 8; ++k)
          test(btVector3(k & 1 ? h.x() : -h.x(), k & 2 ? h.y() : -h.y(), k & 4 ? h.z() : -h.z()), 0);
        break;
      }
      case CONVEX_HULL_SHAPE_PROXYTYPE: {
        const auto* hull = static_cast<const btConvexHullShape*>(shape);
        const float margin = hull->getMargin();
        for (int k = 0; k < hull->getNumPoints(); ++k) test(hull->getScaledPoint(k), margin);
        break;
      }
      default:
        break;
    }
    finish(out);
  }
};

}  // namespace

void useCornerContactsOnTerrain(btCollisionDispatcher& dispatcher) {
  for (int type : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE})
    registerBothOrders<ConvexTerrainAlgorithm>(dispatcher, type, TERRAIN_SHAPE_PROXYTYPE);
}

}  // namespace eng::physics
