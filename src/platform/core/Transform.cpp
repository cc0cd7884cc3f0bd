#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace eng {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
  // Every descendant is marked, dirty already or not: their serials must move and their watchers
  // hear of it, in the same order as a walk of the tree.
  ++changeSerial_;
  if (watchArmed_) {
    watchArmed_ = false;
    watcher_->transformMoved(watchCookie_);
  }
  dirty_ = true;
  for (GameObject* ch : owner_.children()) {
    Transform& c = ch->transform();
    if (!c.owner_.children().empty()) {
      c.markDirty();
      continue;
    }
    // A leaf (most parts are) is marked here rather than by a call of its own.
    ++c.changeSerial_;
    if (c.watchArmed_) {
      c.watchArmed_ = false;
      c.watcher_->transformMoved(c.watchCookie_);
    }
    c.dirty_ = true;
  }
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
}

void Transform::rebuildWorld() const {
  // Translation * rotation * scale, built directly: the rotation's columns scaled, the position
  // as the last column (the same values the three matrix products give).
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0), Vec4(r[2] * localScale_.z, 0),
                   Vec4(localPosition_, 1));
  if (const Transform* p = parent()) {
    // Both are affine: the parent's last row is (0, 0, 0, 1), so its terms are left out.
    const Mat4& m = p->localToWorld();
    for (int c = 0; c < 3; ++c) world_[c] = m[0] * local[c].x + m[1] * local[c].y + m[2] * local[c].z;
    world_[3] = m[0] * local[3].x + m[1] * local[3].y + m[2] * local[3].z + m[3];
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::localPositionFor(Vec3 world) const {
  const Transform* par = parent();
  if (!par) return world;
  // The parent's matrix is affine: undo its translation, then its rotation and scale.
  const Mat4& m = par->localToWorld();
  return glm::inverse(glm::mat3(m)) * (world - Vec3(m[3]));
}

Quat Transform::localRotationFor(Quat world) const {
  const Transform* par = parent();
  return par ? glm::inverse(par->rotation()) * world : world;
}

void Transform::setPosition(Vec3 p) { setLocalPosition(localPositionFor(p)); }

void Transform::setRotation(Quat q) { setLocalRotation(localRotationFor(q)); }

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  // Both at once: the object and everything below it are marked changed once, not twice.
  localPosition_ = localPositionFor(p);
  localRotation_ = glm::normalize(localRotationFor(q));
  markDirty();
}

void Transform::translate(Vec3 d, Space space) {
  if (space == Space::Self) d = rotation() * d;
  setPosition(position() + d);
}

void Transform::rotate(Vec3 degrees, Space space) {
  const Quat r = quatFromEuler(degrees);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  const Vec3 d = target - position();
  if (glm::dot(d, d) < 1e-12f) return;
  setRotation(lookRotation(d, up));
}

}  // namespace eng
