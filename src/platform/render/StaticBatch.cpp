#include "platform/render/StaticBatch.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

namespace eng {

struct StaticBatches::Source {
  Ref<MeshRenderer> renderer;
  MeshPtr mesh;  // held so a swapped-out mesh cannot be mistaken for a new one at the same address
  const Material* material;
  Color color;
  bool castShadows, receiveShadows;
  uint32_t serial;
  Mat4 model;
};

struct StaticBatches::Group {
  std::vector<Source> sources;
  float drawDistance = 0, shadowDistance = 0;
};

StaticBatches::StaticBatches(Uploader upload) : upload_(std::move(upload)) {}
StaticBatches::~StaticBatches() {
  // Sources that outlive the renderer are drawn on their own again.
  for (auto& g : groups_)
    for (Source& s : g->sources)
      if (MeshRenderer* r = s.renderer.get()) r->merged_ = false;
}

size_t StaticBatches::sourceCount() const {
  size_t n = 0;
  for (const auto& g : groups_) n += g->sources.size();
  return n;
}

namespace {

// Materials that draw alike share a cell (every painted material of a world, say).
bool sameLook(const Material& a, const Material& b) {
  return a.mainTexture == b.mainTexture && a.color == b.color && a.alpha() == b.alpha() && a.unlit == b.unlit &&
         a.transparent == b.transparent && a.doubleSided == b.doubleSided;
}

bool mergeable(const MeshRenderer& r) {
  if (!r.enabled() || !r.gameObject().activeInHierarchy() || !r.mesh || !r.material) return false;
  // A mesh whose arrays were freed is built again from its source when its cell is built.
  if (r.mesh->triangleCount() == 0 || (!r.mesh->cpuCopyDropped() && !r.mesh->validate().empty())) return false;
  // Blended things are sorted back to front one by one; faded ones are changing.
  return !r.material->blended() && r.color.a >= 1 && r.alpha() >= 1 && r.material->alpha() >= 1;
}

void collect(GameObject& o, std::vector<MeshRenderer*>& out) {
  std::vector<MeshRenderer*> here;
  o.getComponents(here);
  for (MeshRenderer* r : here)
    if (!r->merged() && mergeable(*r)) out.push_back(r);
  for (GameObject* ch : o.children()) collect(*ch, out);
}

}  // namespace

int StaticBatches::merge(GameObject& root, const StaticMergeDef& def) {
  std::vector<MeshRenderer*> found;
  collect(root, found);
  // Group by what must match to share a draw, then by cell; a full group starts another.
  using Key = std::tuple<const Material*, int, bool, bool, int, int, int>;
  std::vector<const Material*> looks;       // one material per look, the key's first field
  std::map<Key, std::vector<size_t>> open;  // key -> groups being filled
  std::vector<std::pair<Group*, size_t>> vertices;
  const size_t firstNew = groups_.size();
  for (MeshRenderer* r : found) {
    const Mat4& model = r->transform().localToWorld();
    const Bounds wb = r->mesh->bounds().transformed(model);
    const Vec3 c = wb.center();
    const float radius = glm::length(wb.extents());
    const StaticMergeDef::Tier* tier = nullptr;
    for (const StaticMergeDef::Tier& t : def.tiers)
      if (!tier && radius <= t.maxRadius) tier = &t;
    const int tierIndex = tier ? static_cast<int>(tier - def.tiers.data()) : -1;
    const float size = tier ? tier->cellSize : def.cellSize;
    const Material* look = nullptr;
    for (const Material* l : looks)
      if (sameLook(*l, *r->material)) look = l;
    if (!look) looks.push_back(look = r->material.get());
    const Key key{look,
                  r->gameObject().layer(),
                  r->castShadows,
                  r->receiveShadows,
                  tierIndex,
                  static_cast<int>(std::floor(c.x / size)),
                  static_cast<int>(std::floor(c.z / size))};
    std::vector<size_t>& list = open[key];
    size_t gi = list.empty() ? SIZE_MAX : list.back();
    if (gi == SIZE_MAX || vertices[gi - firstNew].second + r->mesh->vertexCount() > def.maxVertices) {
      groups_.push_back(std::make_unique<Group>());
      gi = groups_.size() - 1;
      list.push_back(gi);
      vertices.push_back({groups_.back().get(), 0});
      groups_.back()->drawDistance = tier ? tier->drawDistance : 0;
      groups_.back()->shadowDistance = tier ? tier->shadowDistance : 0;
    }
    vertices[gi - firstNew].second += r->mesh->vertexCount();
    groups_[gi]->sources.push_back({r, r->mesh, r->material.get(), r->color, r->castShadows, r->receiveShadows,
                                    r->transform().changeSerial(), model});
    r->merged_ = true;
  }
  cells_.resize(groups_.size());
  for (size_t i = firstNew; i < groups_.size(); ++i) {
    const MeshRenderer* first = groups_[i]->sources.front().renderer.get();
    cells_[i].material = first->material;
    cells_[i].layer = first->gameObject().layer();
    cells_[i].castShadows = first->castShadows;
    cells_[i].receiveShadows = first->receiveShadows;
    cells_[i].drawDistance = groups_[i]->drawDistance;
    cells_[i].shadowDistance = groups_[i]->shadowDistance;
    rebuild(*groups_[i], i);
  }
  // A source that can be built again needs no arrays while its cell draws it.
  for (size_t i = firstNew; i < groups_.size(); ++i)
    for (Source& s : groups_[i]->sources)
      if (s.mesh->rebuildable() && !s.mesh->cpuCopyDropped()) s.mesh->dropCpuCopy();
  return static_cast<int>(found.size());
}

void StaticBatches::rebuild(Group& g, size_t cell) {
  StaticCell& out = cells_[cell];
  auto mesh = std::make_shared<Mesh>("static " + (out.material ? out.material->name : std::string()));
  // Sources whose arrays were freed are built again for the while of this rebuild.
  std::vector<std::shared_ptr<Mesh>> rebuilt(g.sources.size());
  auto arrays = [&](size_t i) -> const Mesh& {
    const Mesh& m = *g.sources[i].mesh;
    if (m.cpuCopyDropped() && !rebuilt[i]) rebuilt[i] = m.rebuilt();
    return rebuilt[i] ? *rebuilt[i] : m;
  };
  // UVs only matter where the look has a texture to read with them.
  bool uvs = false;
  size_t vertexCount = 0, indexCount = 0;
  for (size_t i = 0; i < g.sources.size(); ++i) {
    const Mesh& m = arrays(i);
    uvs = uvs || !m.uvs.empty();
    vertexCount += m.vertexCount(), indexCount += m.indices.size();
  }
  uvs = uvs && out.material && out.material->mainTexture;
  mesh->positions.reserve(vertexCount), mesh->normals.reserve(vertexCount), mesh->colors.reserve(vertexCount);
  if (uvs) mesh->uvs.reserve(vertexCount);
  mesh->indices.reserve(indexCount);
  for (size_t si = 0; si < g.sources.size(); ++si) {
    const Source& s = g.sources[si];
    const Mesh& m = arrays(si);
    const Mat4& model = s.model;
    // The same normal transform as the surface shader: cofactor matrix, sign of the determinant.
    const Vec3 c0(model[0]), c1(model[1]), c2(model[2]);
    glm::mat3 cof(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
    cof *= glm::dot(c0, glm::cross(c1, c2)) < 0 ? -1.0f : 1.0f;
    const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
    for (size_t i = 0; i < m.vertexCount(); ++i) {
      mesh->positions.push_back(Vec3(model * Vec4(m.positions[i], 1)));
      Vec3 n = cof * (i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0));
      mesh->normals.push_back(glm::dot(n, n) > 1e-20f ? glm::normalize(n) : Vec3(0, 1, 0));
      const Color vc = m.colors.empty() ? Color{} : m.colors[i];
      mesh->colors.push_back({vc.r * s.color.r, vc.g * s.color.g, vc.b * s.color.b, vc.a * s.color.a});
      if (uvs) mesh->uvs.push_back(m.uvs.empty() ? Vec2(0) : m.uvs[i]);
    }
    for (uint32_t idx : m.indices) mesh->indices.push_back(base + idx);
  }
  mesh->changed();
  out.bounds = mesh->bounds();
  // Nothing reads the arrays once uploaded: the version stays, so no upload comes again. A cell
  // small enough to join the small meshes merged each frame keeps its copy for that instead, and
  // goes to the GPU only if it is ever drawn on its own.
  if (!g.sources.empty() && upload_ && mesh->vertexCount() > DrawList::kMergeVertexLimit && upload_(*mesh))
    mesh->dropCpuCopy();
  out.mesh = g.sources.empty() ? nullptr : std::move(mesh);
}

void StaticBatches::refresh() {
  for (size_t gi = 0; gi < groups_.size(); ++gi) {
    Group& g = *groups_[gi];
    bool changed = false;
    for (size_t i = 0; i < g.sources.size();) {
      Source& s = g.sources[i];
      MeshRenderer* r = s.renderer.get();
      bool keep = r && r->enabled() && r->gameObject().activeInHierarchy() && r->mesh == s.mesh &&
                  r->material.get() == s.material && r->color == s.color && r->alpha() >= 1 &&
                  r->castShadows == s.castShadows && r->receiveShadows == s.receiveShadows &&
                  r->gameObject().layer() == cells_[gi].layer && sameLook(*r->material, *cells_[gi].material);
      if (keep && r->transform().changeSerial() != s.serial) {
        // Set again to where it stood is no move.
        keep = r->transform().localToWorld() == s.model;
        s.serial = r->transform().changeSerial();
      }
      if (keep) {
        ++i;
        continue;
      }
      if (r) r->merged_ = false;
      s = std::move(g.sources.back());
      g.sources.pop_back();
      changed = true;
    }
    if (changed) rebuild(g, gi);
  }
  // Drop the emptied cells.
  size_t w = 0;
  for (size_t i = 0; i < groups_.size(); ++i) {
    if (groups_[i]->sources.empty()) continue;
    if (w != i) groups_[w] = std::move(groups_[i]), cells_[w] = std::move(cells_[i]);
    ++w;
  }
  groups_.resize(w);
  cells_.resize(w);
}

void StaticBatches::rebuildAll() {
  for (size_t i = 0; i < groups_.size(); ++i) rebuild(*groups_[i], i);
}

int mergeStatic(Engine& engine, GameObject& root, const StaticMergeDef& def) {
  Renderer* r = engine.system<Renderer>();
  if (!r || !r->hasGpu()) return 0;
  return r->staticBatches().merge(root, def);
}

}  // namespace eng
