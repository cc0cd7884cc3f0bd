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
  Texture* texture = nullptr;  ///< null: white
  Vec4 color{1};               ///< surface colour, alpha included
  uint32_t first = 0, count = 0;  ///< range in DrawList::instances()
  bool lit = true;
  bool blended = false;
  bool depthWrite = true;       ///< blended sprites at full alpha still hide what is drawn after them
  bool doubleSided = false;
  bool receiveShadows = true;
};

enum class DrawPass {
  Main,    ///< everything visible, opaque then blended
  Shadow,  ///< opaque shadow casters; batched by mesh alone
};

class DrawList {
 public:
  /// Rebuilds for `engine`'s live renderers. `viewPos` and `viewForward` order the blended ones;
  /// without `instancing` every renderer gets a batch of its own.
  /// Only objects whose layer bit is in `layerMask` are taken.
  void build(const Engine& engine, const Frustum& frustum, Vec3 viewPos, Vec3 viewForward, DrawPass pass,
             bool instancing, uint32_t layerMask = 0xffffffffu);

  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<InstanceData>& instances() const { return instances_; }
  int culled() const { return culled_; }
  int triangles() const;

  /// The unit quad sprites are drawn with (-0.5..0.5 in XY, facing -Z).
  static const Mesh& spriteQuad();

 private:
  struct Item {
    const Mesh* mesh;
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
};

}  // namespace eng
