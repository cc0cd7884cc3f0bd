// Static scenery merged at scene build: the live mesh renderers under a root are baked, per material,
// layer and shadow flags, into one world-space mesh per square cell of the ground, so a village of a
// thousand pieces costs a few draw calls a pass while each cell is still culled on its own.
// A merged renderer is no longer drawn by itself. The renderer checks the merged ones every drawn
// frame: one that moved, changed mesh, material, tint or shadow flags, was disabled or destroyed
// leaves its cell (the cell is rebuilt without it) and is drawn on its own again, so merging never
// changes what is seen. Without a GPU nothing is merged.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace eng {

class Engine;
class GameObject;
class MeshRenderer;

struct StaticMergeDef {
  float cellSize = 40;         ///< metres on a side of the square cells on the ground
  size_t maxVertices = 60000;  ///< a cell past this starts another mesh
  /// Small pieces go into cells of their own: smaller, and not drawn (or not casting) farther from
  /// the camera than where they would be a few pixels in fog. Tiers are tried smallest first.
  struct Tier {
    float maxRadius;  ///< bounding radius, metres
    float cellSize;
    float drawDistance;
    float shadowDistance;  ///< casts no shadow when the camera is farther than this
  };
  std::vector<Tier> tiers = {{0.6f, 20, 55, 30}, {1.6f, 20, 90, 45}};
};

/// Merges the live, opaque mesh renderers of `root` and its descendants. Returns how many were
/// merged (0 without a GPU). Call when the objects stand where they stay: at the end of a scene build.
int mergeStatic(Engine& engine, GameObject& root, const StaticMergeDef& def = {});

/// One merged mesh: what a pass draws in place of its sources.
struct StaticCell {
  MeshPtr mesh;
  MaterialPtr material;
  Bounds bounds;
  int layer = 0;
  bool castShadows = true, receiveShadows = true;
  float drawDistance = 0;    ///< > 0: not drawn when the camera is farther than this from the box
  float shadowDistance = 0;  ///< > 0: casts no shadow when the camera is farther than this
};

/// The merged cells of one engine, kept by its renderer.
class StaticBatches {
 public:
  /// Puts a built cell on the GPU; true when it is there, and the cell's CPU copy is then freed
  /// at once (the sources keep what a rebuild needs), so no more than one copy is held at a time.
  using Uploader = std::function<bool(const Mesh&)>;

  explicit StaticBatches(Uploader upload = {});
  ~StaticBatches();
  /// Takes the sources into cells (see mergeStatic).
  int merge(GameObject& root, const StaticMergeDef& def);
  /// Ejects sources that changed since they were merged and rebuilds their cells; drops empty cells.
  void refresh();
  /// The GPU copies are gone: every cell is built again from its sources.
  void rebuildAll();
  const std::vector<StaticCell>& cells() const { return cells_; }
  size_t sourceCount() const;

 private:
  struct Source;
  struct Group;
  void rebuild(Group& g, size_t cell);
  Uploader upload_;
  std::vector<std::unique_ptr<Group>> groups_;
  std::vector<StaticCell> cells_;  // one per group, same order
};

}  // namespace eng
