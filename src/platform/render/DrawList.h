// The CPU side of one pass, free of GL: gathers the live renderers of an engine, culls them against a
// frustum, sorts them (opaque by mesh and surface, blended back to front) and groups identical ones
// into instanced batches. The GL backend uploads `instances()` and issues one call per batch.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Frustum.h"
#include "platform/render/Mesh.h"

namespace eng {

class Engine;
class Texture;

/// Per-instance data, exactly as the vertex shader reads it (80 bytes).
struct InstanceData {
  Mat4 model{1};
  Vec4 tint{1};
};

struct DrawBatch {
  const Mesh* mesh = nullptr;
  Texture* texture = nullptr;     ///< null: white
  Vec4 color{1};                  ///< surface colour, alpha included
  uint32_t first = 0, count = 0;  ///< range in DrawList::instances()
  bool lit = true;
  bool blended = false;
  bool depthWrite = true;  ///< blended sprites at full alpha still hide what is drawn after them
  bool doubleSided = false;
  bool receiveShadows = true;
};

struct StaticCell;

/// What is too far, too small or casts nowhere it is seen. Distances are from the view position (the
/// camera's, in the shadow pass too: a prop too small to see casts no shadow worth drawing).
struct CullRules {
  float minSizeRatio = 0;     ///< bounding radius over distance below this: a speck, not drawn
  float hiddenBeyond = 0;     ///< > 0: things wholly farther than this (fully fogged) are not drawn
  float hiddenMaxRadius = 5;  ///< ...unless larger than this (a sky, the ground)
  /// Shadow pass: a caster is drawn only when its box swept along `sweep` (the light's direction
  /// times the longest shadow) meets this volume, the part of the camera's view that shows shadows.
  const Frustum* receivers = nullptr;
  Vec3 sweep{0};
};

enum class DrawPass {
  Main,    ///< everything visible, opaque then blended
  Shadow,  ///< opaque shadow casters; batched by mesh shape alone
};

class DrawList {
 public:
  /// Opaque batches of one or two small meshes (a character's parts, each its own mesh) that share
  /// a surface are put into one mesh on the CPU each frame and drawn in one call.
  static constexpr size_t kMergeVertexLimit = 2048;
  static constexpr uint32_t kMergeCountLimit = 2;

  /// Rebuilds for `engine`'s live renderers. `viewPos` and `viewForward` order the blended ones;
  /// without `instancing` every renderer gets a batch of its own.
  /// Only objects whose layer bit is in `layerMask` are taken.
  /// `cells` are merged static scenery, drawn in place of the renderers merged into them.
  void build(const Engine& engine, const Frustum& frustum, Vec3 viewPos, Vec3 viewForward, DrawPass pass,
             bool instancing, uint32_t layerMask = 0xffffffffu, const std::vector<StaticCell>* cells = nullptr,
             CullRules cull = {});

  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<InstanceData>& instances() const { return instances_; }
  int culled() const { return culled_; }
  int triangles() const;

  /// The unit quad sprites are drawn with (-0.5..0.5 in XY, facing -Z).
  static const Mesh& spriteQuad();

 private:
  struct Item {
    const Mesh* mesh;
    uint64_t key;         // what must match to share a batch: the mesh, or its shape in the depth pass
    const void* surface;  // Material or sprite texture: what must match to share a batch
    uint32_t flags;
    float depth;
    uint32_t index;
  };
  struct Source {
    InstanceData instance;
    Texture* texture;
    Vec4 color;
  };
  std::vector<Item> items_;
  std::vector<Source> sources_;
  std::vector<InstanceData> instances_;
  std::vector<DrawBatch> batches_;
  int culled_ = 0;
  void mergeSmallBatches();
  // Meshes reused frame after frame for the small batches merged on the CPU.
  std::vector<MeshPtr> dynamic_;
  std::vector<DrawBatch> keptScratch_;
  std::vector<uint32_t> groupScratch_;
  std::vector<uint8_t> takenScratch_;
};

}  // namespace eng
