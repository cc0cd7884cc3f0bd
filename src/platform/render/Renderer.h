// The 3D drawing system (draw phase, order 1000: before the screen-space interface at 1100). Each
// frame it draws every enabled camera in depth order: one shadow map from the first shadow-casting
// directional light, then culled, instanced batches of mesh renderers and sprites, then particles.
// Without a GPU (headless, tests) it only holds the settings: components never need it.
// After draw() GL is left with framebuffer 0, the full viewport, no program, no VAO, and blending,
// depth test and face culling off, front faces counter-clockwise (GL's default) for later drawers.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/render/RenderScale.h"

namespace eng {

class Engine;

/// Scene-wide look. Scenes set it in their builder; it stays until changed.
struct RenderSettings {
  Color ambientSky = Color::rgb(170, 190, 215);  ///< ambient from above
  Color ambientGround = Color::rgb(95, 85, 75);  ///< ambient from below
  float ambientIntensity = 1;
  bool fog = true;
  Color fogColor = Color::rgb(190, 215, 235);
  float fogStart = 40, fogEnd = 180;             ///< metres from the camera
  Color background = Color::rgb(190, 215, 235);  ///< cleared behind cameras with CameraClear::Background
  bool shadows = true;
  float shadowDistance = 60;  ///< shadows are drawn this far in front of the camera
  int shadowMapSize = 2048;   ///< texels on a side; 1024 is plenty on small screens
  /// Off: the 3D scene is drawn into a single-sampled target of renderScale x the screen and
  /// stretched over it; the interface is still drawn after it at the screen's own resolution.
  bool multisample = true;
  float renderScale = 1;  ///< 0.25..1; below 1 the scene goes through that target as well
  /// Follow the frame time: renderScale falls while frames run long and climbs back while they are quick.
  bool autoRenderScale = false;
  /// Lighting and fog per vertex and no shadow lookups: much less work a pixel.
  bool simpleShading = false;
};

/// What the last frame cost. Draw calls include the shadow pass.
struct RenderStats {
  int drawCalls = 0;
  int shadowDrawCalls = 0;
  int batches = 0;    ///< main-pass batches
  int instances = 0;  ///< renderers drawn in the main pass
  int triangles = 0;  ///< main pass
  int shadowTriangles = 0;
  int culled = 0;  ///< renderers outside the view
  int particles = 0;
  int cameras = 0;
};

class GlDevice;
class StaticBatches;

class Renderer : public System {
 public:
  Renderer(Engine& engine, bool withGpu);
  ~Renderer() override;

  int order() const override { return SystemOrder::kRenderer; }
  void draw() override;

  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }
  const RenderStats& stats() const { return stats_; }
  bool hasGpu() const { return device_ != nullptr; }

  /// Off: one draw call per renderer (for comparison in benchmarks).
  void setInstancing(bool on) { instancing_ = on; }
  bool instancing() const { return instancing_; }

  /// The GL context was lost or recreated: forget every GL name and rebuild on the next frame.
  void contextLost();

  /// Static scenery merged into cells (see StaticBatch.h).
  StaticBatches& staticBatches() { return *static_; }

 private:
  Engine& engine_;
  RenderSettings settings_;
  RenderStats stats_;
  bool instancing_ = true;
  std::unique_ptr<GlDevice> device_;
  std::unique_ptr<StaticBatches> static_;
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
  RenderScaleGovernor governor_;
};

/// The engine's render settings, or null when no renderer is installed.
RenderSettings* renderSettings(Engine& engine);

}  // namespace eng
