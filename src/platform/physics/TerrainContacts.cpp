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
// gets one contact a step, at its deepest corner, as Bullet's test gives one point a step and lets
// the manifold gather the others over the next steps. The pieces of a smashed crate or cart stand
// where the object stood, some on an edge or a rim, some a little sunk into the ground: met at all
// their corners at once they would be held up evenly and stand there; met at one corner at a time
// they are pushed unevenly, tip and fall apart as under Bullet's test. Once a piece flies or falls
// it meets the ground at all its corners.
#include <limits>

#include "platform/physics/ClosedFormContacts.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng::physics {

namespace {

/// The ground under points of one piece: the plane of the field's triangle beneath a point (in the
/// field's own frame), split as Bullet splits a cell. The corners of a piece mostly lie over one
/// triangle, so the last one found is kept.
class GroundUnder {
 public:
  explicit GroundUnder(const TerrainShape& field) : field_(field) {}

  /// False outside the field (or over a flat-folded triangle).
  bool plane(const btVector3& p, btVector3& normal, btVector3& onPlane) {
    const btVector3& s = field_.getLocalScaling();
    const float gx = p.x() / s.x() + 0.5f * static_cast<float>(field_.columns() - 1);
    const float gz = p.z() / s.z() + 0.5f * static_cast<float>(field_.rows() - 1);
    if (!(gx >= 0 && gz >= 0 && gx < static_cast<float>(field_.columns() - 1) &&
          gz < static_cast<float>(field_.rows() - 1)))
      return false;
    const int i = static_cast<int>(gx), j = static_cast<int>(gz);
    const bool lower = (gx - static_cast<float>(i)) + (gz - static_cast<float>(j)) <= 1;
    if (i != i_ || j != j_ || lower != lower_) {
      i_ = i;
      j_ = j;
      lower_ = lower;
      btVector3 a, b, c;
      if (lower) {
        field_.getVertex(i, j, a);
        field_.getVertex(i + 1, j, b);
        field_.getVertex(i, j + 1, c);
      } else {
        field_.getVertex(i + 1, j, a);
        field_.getVertex(i + 1, j + 1, b);
        field_.getVertex(i, j + 1, c);
      }
      normal_ = (c - a).cross(b - a);
      const float len = normal_.length();
      valid_ = len >= 1e-9f;
      if (valid_) {
        normal_ /= len;
        if (normal_.y() < 0) normal_ = -normal_;
      }
      onPlane_ = a;
    }
    normal = normal_;
    onPlane = onPlane_;
    return valid_;
  }

 private:
  const TerrainShape& field_;
  int i_ = -1, j_ = -1;
  bool lower_ = false, valid_ = false;
  btVector3 normal_, onPlane_;
};

class ConvexTerrainAlgorithm final : public ClosedFormAlgorithm {
 public:
  using ClosedFormAlgorithm::ClosedFormAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo&, btManifoldResult* out) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper* convexWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* fieldWrap = swapped_ ? body0 : body1;
    const ObjectTag* tag = tagOf(convexWrap->getCollisionObject());
    const bool deepestOnly = tag && tag->body && !tag->body->state().hasFlown;
    const auto& field = *static_cast<const TerrainShape*>(fieldWrap->getCollisionShape());
    const btTransform& fieldTr = fieldWrap->getWorldTransform();
    const btTransform& convexTr = convexWrap->getWorldTransform();
    // The convex shape in the field's frame.
    const btTransform rel = fieldTr.inverseTimes(convexTr);
    out->setPersistentManifold(manifold_);
    GroundUnder ground(field);

    // A piece not yet thrown: its deepest corner so far (none while infinite).
    float deepest = std::numeric_limits<float>::infinity();
    btVector3 deepestNormal, deepestOnGround;
    // A point of the shape with the rounding `radius` around it, in the shape's own frame.
    auto test = [&](const btVector3& local, float radius) {
      const btVector3 p = rel(local);
      btVector3 n, onPlane;
      if (!ground.plane(p, n, onPlane)) return;
      const float distance = n.dot(p - onPlane) - radius;
      if (distance > manifold_->getContactBreakingThreshold()) return;
      const btVector3 onGround = p - n * (distance + radius);
      if (!deepestOnly) {
        out->addContactPoint(fieldTr.getBasis() * n, fieldTr(onGround), distance);
      } else if (distance < deepest) {
        deepest = distance;
        deepestNormal = n;
        deepestOnGround = onGround;
      }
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
    if (deepest < std::numeric_limits<float>::infinity())
      out->addContactPoint(fieldTr.getBasis() * deepestNormal, fieldTr(deepestOnGround), deepest);
    finish(out);
  }
};

}  // namespace

void useCornerContactsOnTerrain(btCollisionDispatcher& dispatcher) {
  for (int type : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE})
    registerBothOrders<ConvexTerrainAlgorithm>(dispatcher, type, TERRAIN_SHAPE_PROXYTYPE);
}

}  // namespace eng::physics
