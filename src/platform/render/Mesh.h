// Triangle meshes held on the CPU: positions, normals, vertex colours, UVs and indices. The GL backend
// uploads them on first draw (and again after an edit or a lost context); headless runs never do.
// Winding: cross(b - a, c - a) points out of the front face (clockwise seen from the front, as the
// world is left-handed).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

/// Axis-aligned box. An empty box has min > max.
struct Bounds {
  Vec3 min{1e30f};
  Vec3 max{-1e30f};

  bool empty() const { return min.x > max.x; }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  void add(Vec3 p) { min = glm::min(min, p), max = glm::max(max, p); }
  void add(const Bounds& b);
  /// The box around this box placed by `m` (conservative for rotations).
  Bounds transformed(const Mat4& m) const;
  bool contains(Vec3 p) const;
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  // One entry per vertex; colours and UVs may be left empty (white, zero).
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  std::vector<Vec2> uvs;
  /// Three per triangle. Uploaded as 16-bit when the mesh has at most 65535 vertices.
  std::vector<uint32_t> indices;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.empty() ? droppedTriangles_ : indices.size() / 3; }
  bool wideIndices() const { return positions.size() > 65535; }
  const Bounds& bounds() const { return bounds_; }

  /// Call after editing the arrays: recomputes the bounds and makes the GPU copy stale.
  void changed();
  /// Smooth normals from the triangles (area weighted), then changed().
  void recalculateNormals();
  /// Empty when the arrays agree (sizes, index range, whole triangles); else why not.
  std::string validate() const;

  /// Unique for the process; the GL backend keys its buffers on it.
  uint64_t uid() const { return uid_; }
  /// Grows on every changed(); the GPU copy is rebuilt when it differs.
  uint32_t version() const { return version_; }
  /// Equal for meshes of the same positions and triangles (colours, normals and UVs aside), so a
  /// pass that draws depth only can instance them together. A mesh without its CPU copy is only
  /// equal to itself. Cached until the next changed().
  uint64_t shapeKey() const;
  /// Set by the GL backend once it holds buffers for this mesh.
  void markGpuResident() const { gpuResident_ = true; }
  bool gpuResident() const { return gpuResident_; }
  /// Frees the arrays of a mesh the GPU holds and that will not change again; triangleCount() still
  /// tells its size. Whoever owns it rebuilds it should the context be lost.
  void dropCpuCopy();
  /// True once dropCpuCopy() freed arrays that held triangles.
  bool cpuCopyDropped() const { return indices.empty() && droppedTriangles_ > 0; }

  /// A mesh that can be made again: `source` builds a mesh of the same arrays. The GL backend then
  /// frees the arrays once it holds them (see dropCpuCopyIfRebuildable) and builds them again only
  /// to upload after a lost context; merging static scenery builds them again to rebuild a cell.
  using Source = std::function<std::shared_ptr<Mesh>()>;
  void setSource(Source source) { source_ = std::move(source); }
  bool rebuildable() const { return static_cast<bool>(source_); }
  /// A fresh mesh with this one's arrays, built from the source (null without one).
  std::shared_ptr<Mesh> rebuilt() const;
  /// Drops the arrays of a rebuildable mesh the GPU holds. Drawing reads the GPU copy only, so a
  /// drawer that holds the mesh as const may call it; the mesh draws the same afterwards.
  void dropCpuCopyIfRebuildable() const;

 private:
  Bounds bounds_;
  uint64_t uid_ = nextUid();
  uint32_t version_ = 1;
  mutable bool gpuResident_ = false;
  size_t droppedTriangles_ = 0;
  mutable uint64_t shapeKey_ = 0;
  mutable uint32_t shapeVersion_ = 0;
  Source source_;
  static uint64_t nextUid();
};

using MeshPtr = std::shared_ptr<Mesh>;

namespace detail {
/// Meshes freed since the last call that had GPU buffers; the GL backend drains it.
std::vector<uint64_t>& retiredMeshes();
}  // namespace detail

}  // namespace eng
