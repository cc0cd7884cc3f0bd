// Position, rotation and scale of a scene object, local to its parent, with cached world matrices.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/QuatLanes.h"

namespace eng {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q) {
    localRotation_ = quat::normalize(q);  // glm::normalize's result
    markDirty();
  }
  /// Both at once: the object and everything below it are marked changed once, not twice.
  void setLocalPositionAndRotation(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = quat::normalize(q);
    markDirty();
  }
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

  Vec3 position() const { return Vec3(localToWorld()[3]); }
  Quat rotation() const {
    localToWorld();
    return worldRotation_;
  }
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
  void setPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  /// Moves by `delta`, in the object's own axes (Self) or world axes.
  void translate(Vec3 delta, Space space = Space::Self);
  /// Rotates by Euler degrees about the object's own axes (Self) or world axes.
  void rotate(Vec3 degrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldTarget, Vec3 up = kUp);

  Vec3 transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformPoint(Vec3 world) const { return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1)); }
  Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

  const Mat4& localToWorld() const {
    if (dirty_) rebuildWorld();
    return world_;
  }
  /// Grows whenever this transform or an ancestor changes; lets systems skip unchanged objects.
  uint32_t changeSerial() const { return changeSerial_; }

  void markDirty();

  /// One listener per transform may ask to hear of changes: transformMoved(cookie) is called at the
  /// first change of this transform or an ancestor after watch() or rearm(), then not again until
  /// rearmed. The physics world uses it to visit only what moved since its last look.
  struct Watcher {
    virtual void transformMoved(uint32_t cookie) = 0;

   protected:
    ~Watcher() = default;
  };
  void watch(Watcher* watcher, uint32_t cookie) {
    watcher_ = watcher;
    watchCookie_ = cookie;
    watchArmed_ = watcher != nullptr;
  }
  void rearm() { watchArmed_ = watcher_ != nullptr; }
  Watcher* watcher() const { return watcher_; }
  uint32_t watchCookie() const { return watchCookie_; }

 private:
  /// Works out the world matrix and rotation again from the local values and the parent's.
  void rebuildWorld() const;
  /// The local values that put this transform at a world position or rotation under its parent.
  Vec3 localPositionFor(Vec3 world) const;
  Quat localRotationFor(Quat world) const;

  GameObject& owner_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  uint32_t changeSerial_ = 1;
  bool watchArmed_ = false;
  uint32_t watchCookie_ = 0;
  Watcher* watcher_ = nullptr;
};

}  // namespace eng
