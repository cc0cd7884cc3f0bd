// The GL ES 3.0 backend of the Renderer: programs, mesh buffers, the instance stream, the shadow map
// and the draw calls. Only this file pair and Texture/Screenshot touch GL. Internal to render/.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace eng {

class Mesh;
struct RenderStats;

/// Values shared by every surface drawn from one camera.
struct SurfaceFrame {
  Mat4 viewProj{1};
  Vec3 cameraPos{0};
  Vec3 ambientSky{0}, ambientGround{0};  // linear
  int lightCount = 0;
  Vec3 lightDir[4]{};
  Vec3 lightColor[4]{};  // linear, intensity applied
  bool shadows = false;  // light 0 has a valid shadow map this frame
  Mat4 shadowMatrix{1};  // world to shadow-map texture space
  float shadowNormalOffset = 0;
  float shadowStrength = 0;
  Vec3 fogColor{0};
  Vec2 fogRange{1e6f, 2e6f};
  bool simple = false;  // the per-vertex programs (no shadow)
};

struct ParticleFrame {
  Mat4 viewProj{1};
  Vec3 cameraPos{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
  Vec3 lightDir{0, -1, 0};
  Vec3 fogColor{0};
  Vec2 fogRange{1e6f, 2e6f};
};

/// One particle as the particle shader reads it.
struct ParticleInstance {
  Vec4 centerSize;
  Vec4 color;
};

class GlDevice {
 public:
  GlDevice();
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  /// Builds programs and buffers on first use; false (logged once) when the GPU cannot.
  bool ready();
  /// The context is gone: drop every name without deleting it.
  void forget();

  /// Start of a frame: frees buffers of dead meshes, forgets cached state, sets the viewport.
  void beginFrame(int width, int height);
  /// Leaves GL as the next drawers expect it: no program, no VAO, no blend, no depth, no culling.
  void endFrame();
  void clear(bool color, Color c, bool depth);

  /// Draws what follows into a single-sampled target of the given size (made or resized as
  /// needed); false, drawing to the screen as before, when the driver cannot make one.
  bool beginSceneTarget(int width, int height);
  /// Stretches the scene target over the screen (framebuffer 0, the frame's full size).
  void presentSceneTarget();

  /// Renders casters into the shadow map. False when the map cannot be made.
  bool renderShadowMap(const DrawList& list, const Mat4& lightViewProj, int size, bool instancing, RenderStats& stats);
  void drawSurfaces(const DrawList& list, const SurfaceFrame& frame, bool instancing, RenderStats& stats);
  void drawParticles(const std::vector<ParticleInstance>& billboards, const std::vector<ParticleInstance>& cubes,
                     const ParticleFrame& frame, RenderStats& stats);

  /// Uploads a mesh now (if the GPU is ready); true when the GPU holds it afterwards.
  bool upload(const Mesh& mesh) { return ready() && gpuMesh(mesh) != nullptr; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned indexType = 0;
    int indexCount = 0;
    uint32_t version = 0;
  };
  struct SurfaceProgram {
    unsigned id = 0;
    int viewProj, shadowMatrix, shadowNormalOffset, texture, shadowMap, color, lit, blended, shadows, shadowTexel,
        shadowStrength, ambientSky, ambientGround, lightCount, lightDir, lightColor, cameraPos, fogColor, fogRange,
        textured;
  };
  struct DepthProgram {
    unsigned id = 0;
    int viewProj;
  };
  struct StretchProgram {
    unsigned id = 0;
    int texture;
  };
  struct ParticleProgram {
    unsigned id = 0;
    int viewProj, cameraRight, cameraUp, billboard, lightDir, cameraPos, fogColor, fogRange;
  };

  bool init();
  GpuMesh* gpuMesh(const Mesh& mesh);
  void upload(const Mesh& mesh, GpuMesh& g);
  void release(GpuMesh& g);
  void streamInstances(const void* data, size_t bytes);
  void pointInstances(size_t byteOffset);
  void constantInstance(const InstanceData& d);
  bool ensureShadowMap(int size);
  void setSurfaceFrame(const SurfaceProgram& p, const SurfaceFrame& f);
  void useProgram(unsigned id);
  void setBlend(bool on);
  void setCull(bool on);
  void setDepthWrite(bool on);
  void bindTexture(unsigned id);

  bool initTried_ = false, ok_ = false;
  SurfaceProgram surface_{}, surfaceAlpha_{}, simple_{}, simpleAlpha_{};
  StretchProgram stretch_{};
  unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0, emptyVao_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;
  bool sceneBroken_ = false;
  unsigned drawFbo_ = 0;                    // where surfaces go this frame: 0 or the scene target
  int screenWidth_ = 1, screenHeight_ = 1;  // the frame's full size while width_, height_ are the target's
  DepthProgram depth_{};
  ParticleProgram particles_{};
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::vector<uint8_t> scratch_;
  unsigned instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned shadowTex_ = 0, shadowFbo_ = 0;
  int shadowSize_ = 0;
  bool shadowBroken_ = false;
  int width_ = 1, height_ = 1;
  MeshPtr particleQuad_, particleCube_;
  std::vector<std::string> reported_;

  // Cached GL state, forgotten at the start of each frame (others draw in between).
  unsigned program_ = 0, texture_ = 0;
  int blend_ = -1, cull_ = -1, depthWrite_ = -1;
};

}  // namespace eng
