// Vector maths for the whole engine: GLM types plus the world's conventions.
// World axes: +X right, +Y up, +Z forward. A positive yaw turns +Z towards +X.
// Euler angles are degrees, applied Z first, then X, then Y, and read back in 0..360.
#pragma once

#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

/// Rotation from Euler degrees (x pitch, y yaw, z roll), applied Z, X, then Y.
Quat quatFromEuler(Vec3 degrees);
/// Euler degrees of a rotation, each in [0, 360).
Vec3 eulerFromQuat(Quat q);
/// eulerFromQuat(q).y alone, for the many that need only the heading.
float yawFromQuat(Quat q);
/// Rotation that looks along `forward` with `up` as the up hint.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
/// Angle in [0, 360).
float wrapDegrees(float degrees);
/// Signed smallest difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float clamp01(float v);
float lerpClamped(float a, float b, float t);
Vec3 lerpClamped(Vec3 a, Vec3 b, float t);

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  Vec4 vec() const { return {r, g, b, a}; }
  static Color rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
};

}  // namespace eng
