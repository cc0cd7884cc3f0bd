#include "platform/render/Mesh.h"

#include <cmath>

#include "platform/core/Stamp.h"

namespace eng {

void Bounds::add(const Bounds& b) {
  if (b.empty()) return;
  add(b.min);
  add(b.max);
}

Bounds Bounds::transformed(const Mat4& m) const {
  if (empty()) return *this;
  const Vec3 c = Vec3(m * Vec4(center(), 1));
  const Vec3 e = extents();
  // Each world extent is the sum of the absolute projections of the local extents.
  const Vec3 we = glm::abs(Vec3(m[0])) * e.x + glm::abs(Vec3(m[1])) * e.y + glm::abs(Vec3(m[2])) * e.z;
  Bounds out;
  out.min = c - we;
  out.max = c + we;
  return out;
}

bool Bounds::contains(Vec3 p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

Mesh::~Mesh() {
  if (gpuResident_) detail::retiredMeshes().push_back(uid_);
}

uint64_t Mesh::nextUid() { return nextStamp(); }

uint64_t Mesh::shapeKey() const {
  if (shapeVersion_ == version_) return shapeKey_;
  shapeVersion_ = version_;
  if (positions.empty() || indices.empty()) {
    // Nothing to compare: the uid keeps it apart (the top bit keeps it apart from every hash).
    shapeKey_ = uid_ | (uint64_t{1} << 63);
    return shapeKey_;
  }
  // FNV-1a over the counts, the positions' bits and the indices.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  const uint64_t counts[2] = {positions.size(), indices.size()};
  mix(counts, sizeof counts);
  mix(positions.data(), positions.size() * sizeof(Vec3));
  mix(indices.data(), indices.size() * sizeof(uint32_t));
  shapeKey_ = h & ~(uint64_t{1} << 63);
  return shapeKey_;
}

void Mesh::changed() {
  bounds_ = Bounds{};
  for (const Vec3& p : positions) bounds_.add(p);
  ++version_;
}

void Mesh::recalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n, normals[b] += n, normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : kUp;
  }
  changed();
}

std::string Mesh::validate() const {
  const size_t n = positions.size();
  if (normals.size() != n) return "normals and positions differ in count";
  if (!colors.empty() && colors.size() != n) return "colours and positions differ in count";
  if (!uvs.empty() && uvs.size() != n) return "UVs and positions differ in count";
  if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
  for (uint32_t i : indices)
    if (i >= n) return "index " + std::to_string(i) + " out of range";
  return {};
}

std::shared_ptr<Mesh> Mesh::rebuilt() const {
  if (!source_) return nullptr;
  std::shared_ptr<Mesh> m = source_();
  if (m) m->source_ = nullptr;
  return m;
}

void Mesh::dropCpuCopyIfRebuildable() const {
  // The arrays are the cache here, the source the truth: freeing them changes nothing drawn.
  if (source_ && gpuResident_ && !indices.empty()) const_cast<Mesh*>(this)->dropCpuCopy();
}

namespace detail {
std::vector<uint64_t>& retiredMeshes() {
  // Never destroyed: meshes held in statics may be freed after it at exit.
  static auto* list = new std::vector<uint64_t>();
  return *list;
}
}  // namespace detail

void Mesh::dropCpuCopy() {
  droppedTriangles_ = triangleCount();
  std::vector<Vec3>().swap(positions);
  std::vector<Vec3>().swap(normals);
  std::vector<Color>().swap(colors);
  std::vector<Vec2>().swap(uvs);
  std::vector<uint32_t>().swap(indices);
}

}  // namespace eng
