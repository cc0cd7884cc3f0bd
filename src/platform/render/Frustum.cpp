/*
 * Takes six clip planes from a matrix and rejects points or boxes by their signed distance to
 * each; a default Frustum has zero planes and accepts any point.
 */
#include "platform/render/Frustum.h"

namespace eng {

Frustum Frustum::fromMatrix(const Mat4& m) {
  // Rows of the matrix (glm stores columns): plane = row3 +/- rowN.
  const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  Frustum f;
  const Vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(Vec3(raw[i]));
    // Unit normals turn plane results into distances, which the sphere test compares with its
    // radius.
    f.planes_[i] = len > 0 ? raw[i] / len : raw[i];
  }
  return f;
}

bool Frustum::contains(Vec3 p) const {
  for (const Vec4& pl : planes_)
    if (glm::dot(Vec3(pl), p) + pl.w < 0) return false;
  return true;
}

bool Frustum::intersects(const Bounds& box) const {
  if (box.empty()) return false;
  const Vec3 c = box.center(), e = box.extents();
  for (const Vec4& pl : planes_) {
    const Vec3 n(pl);
    // Tests the corner farthest along n: extents (1, 2, 3) with n (0, -1, 0) add 2.
    if (glm::dot(n, c) + pl.w + glm::dot(glm::abs(n), e) < 0) return false;
  }
  return true;
}

}  // namespace eng
