// View volume tests for culling: six planes taken from a view-projection matrix (GL clip space).
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace eng {

class Frustum {
 public:
  Frustum() = default;
  /// Planes of `viewProjection` (clip z in -w..w); inside is where all six are >= 0.
  static Frustum fromMatrix(const Mat4& viewProjection);

  bool contains(Vec3 point) const;
  /// False only when the box is wholly outside one plane (boxes near corners may pass).
  bool intersects(const Bounds& box) const;
  /// False only when the sphere is wholly outside one plane. Inline: asked for every animated
  /// character every frame.
  bool intersects(Vec3 centre, float radius) const {
    for (const Vec4& pl : planes_)
      if (glm::dot(Vec3(pl), centre) + pl.w < -radius) return false;
    return true;
  }

 private:
  Vec4 planes_[6]{};
};

}  // namespace eng
