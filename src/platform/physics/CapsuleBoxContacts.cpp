// Contacts of capsules (a person's or an animal's bones once limp, a walking person's body) with
// static boxes (the city's ground slabs, kerbs and walls), found in closed form rather than by
// Bullet's general convex test.
//
// Bullet meets a capsule and a box with GJK, one closest point a step, the manifold collecting the
// others over the following steps. Here three spheres of the capsule's radius are tested against
// the box: its two ends (a limp bone lies on the ground on both) and the point of its axis nearest
// the box (where GJK's point would be). Each is met at the box's closest point to its centre, or
// through the nearest face when the centre is inside. That gives a lying bone both contacts in its
// first step for a fraction of the cost. Boxes that move keep Bullet's test.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "platform/physics/ClosedFormContacts.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng::physics {

namespace {

btCollisionAlgorithmCreateFunc* gBulletCapsuleBox = nullptr;
btCollisionAlgorithmCreateFunc* gBulletBoxCapsule = nullptr;

class CapsuleBoxAlgorithm final : public ClosedFormAlgorithm {
 public:
  using ClosedFormAlgorithm::ClosedFormAlgorithm;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    if (!boxWrap->getCollisionObject()->isStaticObject()) {
      runBullets(*(swapped_ ? gBulletBoxCapsule : gBulletCapsuleBox), body0, body1, info, out);
      return;
    }
    dropBullets();
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxTr = boxWrap->getWorldTransform();
    const btTransform rel = boxTr.inverseTimes(capsuleWrap->getWorldTransform());
    const btVector3 h = box->getHalfExtentsWithMargin();
    const float radius = capsule->getRadius();
    const int up = capsule->getUpAxis();
    btVector3 axis(0, 0, 0);
    axis[up] = capsule->getHalfHeight();
    out->setPersistentManifold(manifold_);

    // The capsule's axis in the box's frame, and its point nearest the box (projected back and
    // forth between the two: a few rounds settle it), so a box the ends do not reach (a rail
    // between them) is still met where Bullet's test would meet it.
    const btVector3 a = rel(axis), b = rel(-axis);
    // Wholly apart along one of the box's axes (a pair the broadphase's roomy boxes made): no
    // sphere can touch, only old contacts may go.
    const float reach = radius + manifold_->getContactBreakingThreshold();
    for (int k = 0; k < 3; ++k)
      if (std::min(a[k], b[k]) > h[k] + reach || std::max(a[k], b[k]) < -h[k] - reach) {
        finish(out);
        return;
      }
    const btVector3 ab = b - a;
    const float abLength2 = ab.length2();
    const auto clampToBox = [&h](const btVector3& p) {
      return btVector3(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
                       btClamped(p.z(), -h.z(), h.z()));
    };
    btVector3 nearest = (a + b) * 0.5f;
    for (int round = 0; round < 4 && abLength2 > 1e-12f; ++round)
      nearest = a + ab * btClamped((clampToBox(nearest) - a).dot(ab) / abLength2, 0.0f, 1.0f);

    for (const btVector3& end : {a, b, nearest}) {
      // The box's closest point to the sphere's centre, in the box's frame.
      const btVector3 q = clampToBox(end);
      btVector3 n = end - q;
      float distance;
      if (const float len = n.length(); len > 1e-6f) {
        n /= len;
        distance = len - radius;
      } else {
        // Inside the box: out through the nearest face.
        int k = 0;
        float room = h.x() - std::abs(end.x());
        for (int a = 1; a < 3; ++a)
          if (h[a] - std::abs(end[a]) < room) room = h[a] - std::abs(end[a]), k = a;
        n.setZero();
        n[k] = end[k] < 0 ? -1 : 1;
        distance = -room - radius;
      }
      if (distance > manifold_->getContactBreakingThreshold()) continue;
      const btVector3 onBox = end - n * (distance + radius);
      out->addContactPoint(boxTr.getBasis() * n, boxTr(onBox), distance);
    }
    finish(out);
  }
};

}  // namespace

void useClosedFormContactsForCapsulesOnStaticBoxes(btCollisionDispatcher& dispatcher,
                                                   btCollisionConfiguration& config) {
  gBulletCapsuleBox = config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
  gBulletBoxCapsule = config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
  registerBothOrders<CapsuleBoxAlgorithm>(dispatcher, CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
}

}  // namespace eng::physics
