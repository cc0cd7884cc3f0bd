/*
 * Turns a camera's transform and lens settings into view and projection matrices, and maps points
 * between world and screen. Enabled cameras sit in one process-wide registry, which main()
 * searches. Points going to the screen pass through the view matrix, the projection and the divide
 * by w; the way back builds a view-space vector from the pixel and turns it by the camera's
 * rotation.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace eng {

namespace {
detail::Registry<Camera>& liveCameras() {
  static detail::Registry<Camera> r(true);
  return r;
}
}  // namespace

Camera::~Camera() { liveCameras().remove(*this); }

const std::vector<Camera*>& Camera::all() { return liveCameras().items(); }

void Camera::onEnable() { liveCameras().add(*this); }
void Camera::onDisable() { liveCameras().remove(*this); }

Camera* Camera::main() {
  Engine* e = Engine::current();
  Camera* first = nullptr;
  for (Camera* c : liveCameras().items()) {
    // The registry spans engines, so cameras of another engine are passed over; with no current
    // engine every camera counts.
    if (e && &c->engine() != e) continue;
    if (c->gameObject().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Vec2 Camera::screenSize() const {
  const Engine& e = engine();
  return {static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
}

float Camera::aspect() const {
  const Vec2 s = screenSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Scale on the camera's object must not squash the view: use position and rotation only.
  // The inverse of a move and a turn: the turn undone (a rotation's inverse is its transpose), then the move.
  const glm::mat3 back = glm::mat3_cast(glm::conjugate(t.rotation()));
  Mat4 view(back);
  view[3] = Vec4(-(back * t.position()), 1);
  return view;
}

float Camera::verticalFieldOfView(float aspect) const {
  const float fov = std::clamp(fieldOfView, 0.1f, 179.0f);
  if (!(minAspect > 0) || !(aspect > 0) || aspect >= minAspect) return fov;
  // Scaling the half-angle's tangent by minAspect / aspect keeps the width: 60 degrees with
  // minAspect 1 on a 0.5 screen becomes about 98.
  const float widened = 2 * std::atan(std::tan(glm::radians(fov) / 2) * minAspect / aspect);
  return std::clamp(glm::degrees(widened), 0.1f, 179.0f);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  const float n = std::max(1e-4f, nearClip);
  // Far stays beyond near, since the projection divides by their difference.
  const float f = std::max(n * 1.001f, farClip);
  return glm::perspectiveLH_NO(glm::radians(verticalFieldOfView(aspect)), aspect, n, f);
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  const Vec4 view = viewMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  // w is 0 in the camera's plane, where the divide would fail. Behind the camera it stays negative
  // and mirrors x and y, so callers need z to tell.
  const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec3 v = worldToViewportPoint(world);
  const Vec2 s = screenSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
  const Vec2 s = screenSize();
  const Vec2 ndc(pixel.x / std::max(1.0f, s.x) * 2 - 1, pixel.y / std::max(1.0f, s.y) * 2 - 1);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const Vec3 local(ndc.x * tanHalf * aspect(), ndc.y * tanHalf, 1);
  const Transform& t = transform();
  return {t.position(), glm::normalize(t.rotation() * local)};
}

Vec3 Camera::screenToWorldPoint(Vec3 p) const {
  const Vec2 s = screenSize();
  const Vec2 ndc(p.x / std::max(1.0f, s.x) * 2 - 1, p.y / std::max(1.0f, s.y) * 2 - 1);
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // p.z scales the whole vector, so it is depth along the forward axis, not length along the ray.
  const Vec3 local(ndc.x * tanHalf * aspect() * p.z, ndc.y * tanHalf * p.z, p.z);
  return transform().position() + transform().rotation() * local;
}

}  // namespace eng
