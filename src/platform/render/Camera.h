// A perspective camera at its object's transform, looking along the object's +Z with +Y up; +X world
// appears on the right. Screen points are pixels from the bottom-left of the engine's screen.
// Camera::main() is the enabled camera tagged "MainCamera", else the first enabled camera.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "platform/render/Registry.h"

namespace eng {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  ///< unit length
  Vec3 at(float distance) const { return origin + direction * distance; }
};

enum class CameraClear {
  Background,  ///< the scene's background colour (RenderSettings), matched to the fog
  Color,       ///< this camera's clearColor
  Depth,       ///< keep the colour drawn by cameras of lower depth
  Nothing,
};

class Camera final : public Component {
 public:
  ~Camera() override;

  float fieldOfView = 60;  ///< vertical, degrees
  /// > 0: on a screen narrower than this width over height (portrait), the vertical field widens so
  /// the view keeps the width it has at this shape; 0 keeps the vertical field on every screen.
  float minAspect = 0;
  float nearClip = 0.3f;
  float farClip = 1000;
  CameraClear clear = CameraClear::Background;
  Color clearColor = Color::rgb(135, 190, 230);
  float depth = 0;                     ///< cameras draw in rising depth order
  uint32_t cullingMask = 0xffffffffu;  ///< layers drawn: bit n for objects on layer n
  bool renderShadows = true;           ///< false for overlay cameras (badges, loading page)

  static Camera* main();

  /// Width over height of the engine's screen.
  float aspect() const;
  /// World to view space: view space has +X right, +Y up, +Z forward (left-handed).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
  Mat4 projectionMatrix(float aspect) const;
  /// The vertical field of view drawn at this aspect, degrees (see minAspect).
  float verticalFieldOfView(float aspect) const;
  Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

  /// Pixels from the bottom-left in x, y; z = distance in front of the camera (negative: behind).
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// Same with x, y as fractions of the screen (0..1).
  Vec3 worldToViewportPoint(Vec3 world) const;
  /// The ray from the camera through a pixel (from the bottom-left).
  Ray screenPointToRay(Vec2 pixel) const;
  /// The world point at pixel (x, y) and distance z in front of the camera.
  Vec3 screenToWorldPoint(Vec3 pixelAndDepth) const;

  void onEnable() override;
  void onDisable() override;

  static constexpr std::tuple inspected{field("fieldOfView", &Camera::fieldOfView),
                                        field("nearClip", &Camera::nearClip), field("farClip", &Camera::farClip),
                                        field("depth", &Camera::depth)};
  std::string typeName() const override { return "Camera"; }

  /// Live cameras of the process, in the order they were enabled.
  static const std::vector<Camera*>& all();

 private:
  friend class detail::Registry<Camera>;
  int registryIndex_ = -1;
  Vec2 screenSize() const;
};

}  // namespace eng
