// The frame the game's own contact tests share (TerrainContacts.cpp, CapsuleBoxContacts.cpp): the
// pair's manifold, Bullet's own test kept at hand for the cases a closed-form test leaves to it
// (a capsule on a moving box), and the registration for both orders of a pair of shape types.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace eng::physics {

/// One pair: the shape the test is for comes first, or second when `swapped`.
class ClosedFormAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  ClosedFormAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                      const btCollisionObjectWrapper* b, bool swapped)
      : btActivatingCollisionAlgorithm(ci, a, b), manifold_(ci.m_manifold), swapped_(swapped) {
    if (!manifold_ && m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject())) {
      // Held in the tested shape's order, whichever order the pair comes in.
      manifold_ = swapped ? m_dispatcher->getNewManifold(b->getCollisionObject(), a->getCollisionObject())
                          : m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
      ownManifold_ = true;
    }
  }

  ~ClosedFormAlgorithm() override {
    dropBullets();
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& out) override {
    if (bullets_)
      bullets_->getAllContactManifolds(out);
    else if (manifold_ && ownManifold_)
      out.push_back(manifold_);
  }

 protected:
  /// This step's contacts from Bullet's own test (`create` makes it, for the pair as it comes),
  /// made on first use; the pair's own manifold is emptied then, Bullet's test keeps its own.
  void runBullets(btCollisionAlgorithmCreateFunc& create, const btCollisionObjectWrapper* body0,
                  const btCollisionObjectWrapper* body1, const btDispatcherInfo& info, btManifoldResult* out) {
    if (!bullets_) {
      manifold_->clearManifold();
      btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
      ci.m_manifold = nullptr;  // that constructor leaves it unset
      bullets_ = create.CreateCollisionAlgorithm(ci, body0, body1);
    }
    bullets_->processCollision(body0, body1, info, out);
  }
  /// Back to the closed-form test: Bullet's is freed.
  void dropBullets() {
    if (!bullets_) return;
    bullets_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(bullets_);
    bullets_ = nullptr;
  }
  /// After this step's own contacts were added to `out`: stale points go.
  void finish(btManifoldResult* out) const {
    if (ownManifold_ && manifold_->getNumContacts()) out->refreshContactPoints();
  }

  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  bool swapped_;

 private:
  btCollisionAlgorithm* bullets_ = nullptr;
};

/// Registers `Algorithm` (constructed as ClosedFormAlgorithm is) for shape types (`tested`,
/// `other`) and for the swapped order.
template <class Algorithm>
void registerBothOrders(btCollisionDispatcher& dispatcher, int tested, int other) {
  struct Create final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
      void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
      return new (mem) Algorithm(ci, a, b, m_swapped);
    }
  };
  static Create plain;
  static Create swapped = [] {
    Create f;
    f.m_swapped = true;
    return f;
  }();
  dispatcher.registerCollisionCreateFunc(tested, other, &plain);
  dispatcher.registerCollisionCreateFunc(other, tested, &swapped);
}

}  // namespace eng::physics
