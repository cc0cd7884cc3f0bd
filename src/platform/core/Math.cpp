/*
 * Converts between Euler angles, directions and quaternions, and provides small angle and
 * interpolation helpers. Both Euler readers share eulerMatrix and yawOf, so yawFromQuat agrees
 * with the y of eulerFromQuat. Angles read back pass through wrapDegrees.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Quat quatFromEuler(Vec3 d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  // The rightmost factor acts first: Z, then X, then Y.
  return glm::normalize(qy * qx * qz);
}

namespace {
// The rotation's matrix, R = Ry * Rx * Rz (m[col][row]), and -m[2][1] = sin(x) held to [-1, 1].
glm::mat3 eulerMatrix(Quat q, float& sx) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  return m;
}
// Reached at a pitch of about 89.2 degrees either way, where yaw and roll turn about nearly the
// same axis.
bool gimbalLocked(float sx) { return std::abs(sx) >= 0.9999f; }
// At gimbal lock the roll is folded into the yaw.
float yawOf(const glm::mat3& m, float sx) {
  return gimbalLocked(sx) ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
}
}  // namespace

Vec3 eulerFromQuat(Quat q) {
  float sx;
  const glm::mat3 m = eulerMatrix(q, sx);
  const float x = std::asin(sx);
  const float y = yawOf(m, sx);
  const float z = gimbalLocked(sx) ? 0.0f : std::atan2(m[0][1], m[1][1]);
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

float yawFromQuat(Quat q) {
  float sx;
  const glm::mat3 m = eulerMatrix(q, sx);
  return wrapDegrees(glm::degrees(yawOf(m, sx)));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  // A forward of almost zero length has no direction, so the result is the identity.
  if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // With up parallel to forward the cross product vanishes. World up replaces it, or world right
  // when forward is itself nearly vertical.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kRight, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local X, Y, Z in world space
  return glm::normalize(glm::quat_cast(m));
}

float wrapDegrees(float d) {
  float w = std::fmod(d, 360.0f);
  if (w < 0) w += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, which must become 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

// From 350 to 10 the difference -340 wraps to 20; from 10 to 350, 340 becomes -20.
float deltaAngle(float a, float b) {
  float d = wrapDegrees(b - a);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float moveTowards(float c, float t, float m) {
  if (std::abs(t - c) <= m) return t;
  return c + (t > c ? m : -m);
}

Vec3 moveTowards(Vec3 c, Vec3 t, float m) {
  const Vec3 d = t - c;
  const float len = glm::length(d);
  // Landing on t exactly prevents overshoot, and the zero test avoids dividing by zero if m is
  // negative.
  if (len <= m || len == 0) return t;
  return c + d / len * m;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerpClamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerpClamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }

}  // namespace eng
