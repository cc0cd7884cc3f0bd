/*
 * Gathers what one pass over an engine's scene has to draw and packs it into batches. build()
 * takes candidates from mesh renderers, static cells and, outside the shadow pass, sprites; it
 * culls them, sorts the survivors and turns neighbours of equal state into instanced batches,
 * which mergeSmallBatches() then reduces further. A batch names its instances by a first index and
 * a count into the shared instance list. Batches hold plain mesh pointers, and merged meshes are
 * refilled by later builds, so a result is only good until the next build.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StaticBatch.h"

namespace eng {

namespace {
// State bits kept in one word, so sorting and batching compare all of it at once.
constexpr uint32_t kLit = 1, kBlended = 2, kDoubleSided = 4, kReceive = 8, kDepthWrite = 16;
}

const Mesh& DrawList::spriteQuad() {
  static const MeshPtr quad = meshes::quad({1, 1});
  return *quad;
}

void DrawList::build(const Engine& engine, const Frustum& frustum, Vec3 viewPos, Vec3 viewForward, DrawPass pass,
                     bool instancing, uint32_t layerMask, const std::vector<StaticCell>* cells, CullRules cull) {
  auto inMask = [layerMask](const Component& c) {
    const int layer = c.gameObject().layer();
    // A layer outside 0 to 31 matches no mask; shifting by it would be undefined.
    return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
  };
  items_.clear();
  sources_.clear();
  instances_.clear();
  batches_.clear();
  culled_ = 0;
  const bool shadow = pass == DrawPass::Shadow;

  // Culls one candidate against its world box wb. A survivor is split in two: a small item to
  // sort, and its bulky instance data, which stays put in sources_ and is found again by index.
  auto push = [&](const Mesh* mesh, const void* surface, uint32_t flags, const Bounds& wb, const Mat4& model, Vec4 tint,
                  Texture* texture, Vec4 color, float drawDistance = 0) {
    if (!frustum.intersects(wb)) {
      ++culled_;
      return;
    }
    if (cull.minSizeRatio > 0 || cull.hiddenBeyond > 0 || drawDistance > 0) {
      const float radius = glm::length(wb.extents());
      const float distance = glm::distance(wb.center(), viewPos);
      // With a ratio of 0.01, something 200 away is dropped when its radius is below 2. A ratio of
      // 0 drops nothing.
      const bool speck = radius < cull.minSizeRatio * distance;
      const bool fogged =
          cull.hiddenBeyond > 0 && radius < cull.hiddenMaxRadius && distance - radius > cull.hiddenBeyond;
      // Clamping the viewer into the box gives the box's nearest point, and 0 distance from
      // inside. A box from 10 to 30 ahead survives a draw distance of 15, though its centre is at
      // 20.
      const bool far = drawDistance > 0 && glm::distance(glm::clamp(viewPos, wb.min, wb.max), viewPos) > drawDistance;
      if (speck || fogged || far) {
        ++culled_;
        return;
      }
    }
    if (cull.receivers) {
      // The box is stretched to cover itself and its copy moved by the sweep. It encloses the
      // whole path between them, so the test may keep too much but does not lose a caster whose
      // path meets the receivers.
      Bounds swept = wb;
      swept.add(Bounds{wb.min + cull.sweep, wb.max + cull.sweep});
      if (!cull.receivers->intersects(swept)) {
        ++culled_;
        return;
      }
    }
    const float depth = glm::dot(wb.center() - viewPos, viewForward);
    // Depth only: meshes of one shape (a person's parts in every style) share a batch.
    const uint64_t key = shadow ? mesh->shapeKey() : reinterpret_cast<uintptr_t>(mesh);
    // The index is the size before the push below, so the item has to be added before its source.
    items_.push_back({mesh, key, surface, flags, depth, static_cast<uint32_t>(sources_.size())});
    sources_.push_back({{model, tint}, texture, color});
  };

  for (const MeshRenderer* r : MeshRenderer::all()) {
    if (r->merged() || &r->engine() != &engine || !r->mesh || !r->material || r->mesh->triangleCount() == 0 ||
        !inMask(*r))
      continue;
    if (shadow && !r->castShadows) continue;
    const Material& m = *r->material;
    const Vec4 tint(r->color.r, r->color.g, r->color.b, r->color.a * r->alpha());
    const Vec4 color(m.color.r, m.color.g, m.color.b, m.color.a * m.alpha());
    // A fading tint makes even an opaque material blended, which also moves it to the far-to-near
    // part of the list.
    const bool blended = m.blended() || tint.a < 1;
    if (blended && tint.a * color.a <= 0) continue;  // faded out
    if (shadow && blended) continue;                 // fading things stop casting
    const Mat4& model = r->transform().localToWorld();
    uint32_t flags = 0;
    if (!shadow) {
      // Blended meshes do not write depth. In the shadow pass flags stay 0 and the surface null,
      // so looks cannot split a batch there.
      flags = (m.unlit ? 0 : kLit) | (blended ? kBlended : kDepthWrite) | (m.doubleSided ? kDoubleSided : 0) |
              (r->receiveShadows ? kReceive : 0);
    }
    push(r->mesh.get(), shadow ? nullptr : &m, flags, r->mesh->bounds().transformed(model), model, tint,
         m.mainTexture.get(), color);
  }
  if (cells) {
    for (const StaticCell& c : *cells) {
      if (!c.mesh || c.layer < 0 || c.layer > 31 || !(layerMask & (1u << c.layer))) continue;
      if (shadow && !c.castShadows) continue;
      const Material& m = *c.material;
      const Vec4 color(m.color.r, m.color.g, m.color.b, m.color.a * m.alpha());
      const uint32_t flags = shadow ? 0
                                    : (m.unlit ? 0 : kLit) | kDepthWrite | (m.doubleSided ? kDoubleSided : 0) |
                                          (c.receiveShadows ? kReceive : 0);
      // Cell geometry and bounds are used as world space already, hence the identity matrix and
      // neutral tint.
      push(c.mesh.get(), shadow ? nullptr : &m, flags, c.bounds, Mat4(1), Vec4(1), m.mainTexture.get(), color,
           shadow ? c.shadowDistance : c.drawDistance);
    }
  }
  if (!shadow) {
    const Mesh* quad = &spriteQuad();
    for (const SpriteRenderer* s : SpriteRenderer::all()) {
      if (&s->engine() != &engine || !inMask(*s)) continue;
      const Vec4 tint(s->color.r, s->color.g, s->color.b, s->color.a * s->alpha());
      if (tint.a <= 0) continue;
      const Mat4 model = s->quadMatrix();
      // Sprites blend for their soft edges; unfaded ones also write depth so particles and
      // blended things drawn later stay behind them.
      const uint32_t flags = (s->lit ? kLit : 0) | kBlended | kDoubleSided | kReceive | (tint.a >= 1 ? kDepthWrite : 0);
      push(quad, s->texture.get(), flags, s->worldBounds(), model, tint, s->texture.get(), Vec4(1));
    }
  }

  // Opaque first, grouped by mesh, surface and state; then blended ones from far to near.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    const bool ab = a.flags & kBlended, bb = b.flags & kBlended;
    if (ab != bb) return bb;
    if (ab) return a.depth > b.depth;
    if (a.key != b.key) return a.key < b.key;
    // std::less gives unrelated pointers a consistent order, which the plain operator does not
    // promise.
    if (a.surface != b.surface) return std::less<>()(a.surface, b.surface);
    if (a.flags != b.flags) return a.flags < b.flags;
    return a.depth < b.depth;  // front to back inside a batch helps early depth rejection
  });

  instances_.reserve(items_.size());
  const Item* prev = nullptr;
  for (const Item& it : items_) {
    const Source& src = sources_[it.index];
    // Equal items are neighbours after the sort, so comparing with the previous one is enough.
    // Blended items never join, which keeps their order; without instancing each item gets its own
    // batch.
    const bool joins = instancing && prev && !(it.flags & kBlended) && prev->key == it.key &&
                       prev->surface == it.surface && prev->flags == it.flags;
    if (!joins) {
      DrawBatch b;
      b.mesh = it.mesh;
      // The depth pass reads no surface: leaving it out lets small batches of any look merge.
      b.texture = shadow ? nullptr : src.texture;
      b.color = shadow ? Vec4(1) : src.color;
      b.first = static_cast<uint32_t>(instances_.size());
      b.lit = it.flags & kLit;
      b.blended = it.flags & kBlended;
      b.depthWrite = it.flags & kDepthWrite;
      b.doubleSided = it.flags & kDoubleSided;
      b.receiveShadows = it.flags & kReceive;
      batches_.push_back(b);
    }
    instances_.push_back(src.instance);
    ++batches_.back().count;
    prev = &it;
  }
  if (instancing) mergeSmallBatches();
}

// Bakes small opaque batches of one surface into a single world-space mesh, drawn once. The result
// takes the place of the group's first batch: small A, large B and small C, with A and C alike,
// become A+C, then B.
void DrawList::mergeSmallBatches() {
  // The bake reads one normal per vertex, so a mesh whose normal count differs is left out.
  auto small = [](const DrawBatch& b) {
    // A static cell whose CPU copy was dropped has no vertices here: it is never merged again.
    return !b.blended && b.count <= kMergeCountLimit && b.mesh->vertexCount() > 0 &&
           b.mesh->vertexCount() <= kMergeVertexLimit && b.mesh->normals.size() == b.mesh->vertexCount();
  };
  auto sameSurface = [](const DrawBatch& a, const DrawBatch& b) {
    return a.texture == b.texture && a.color == b.color && a.lit == b.lit && a.depthWrite == b.depthWrite &&
           a.doubleSided == b.doubleSided && a.receiveShadows == b.receiveShadows;
  };
  // Opaque batches come first; blended ones keep their back-to-front order after them.
  keptScratch_.clear();
  size_t used = 0;
  std::vector<uint8_t>& taken = takenScratch_;
  taken.assign(batches_.size(), 0);
  for (size_t i = 0; i < batches_.size(); ++i) {
    if (taken[i]) continue;
    // This reference stays valid because results go to keptScratch_ and batches_ is untouched
    // until the final swap.
    const DrawBatch& lead = batches_[i];
    groupScratch_.clear();
    if (small(lead))
      for (size_t j = i; j < batches_.size(); ++j)
        if (!taken[j] && small(batches_[j]) && sameSurface(lead, batches_[j]))
          groupScratch_.push_back(static_cast<uint32_t>(j));
    // Also taken when the lead is not small, as its group is then empty.
    if (groupScratch_.size() < 2) {
      keptScratch_.push_back(lead);
      continue;
    }
    // The pool grows only when a build needs more meshes than before. Shared pointers keep each
    // mesh at its address while the vector grows, and batches made earlier in this loop rely on
    // that.
    if (used == dynamic_.size()) dynamic_.push_back(std::make_shared<Mesh>("merged small meshes"));
    Mesh& m = *dynamic_[used++];
    m.positions.clear(), m.normals.clear(), m.colors.clear(), m.uvs.clear(), m.indices.clear();
    // UVs only matter with a texture to read (the group shares one).
    bool uvs = false;
    // One mesh with UVs is enough to give every vertex of the group one; the others get zero, so
    // the arrays stay equally long.
    if (lead.texture)
      for (uint32_t j : groupScratch_) uvs = uvs || !batches_[j].mesh->uvs.empty();
    for (uint32_t j : groupScratch_) {
      taken[j] = 1;
      const DrawBatch& b = batches_[j];
      const Mesh& src = *b.mesh;
      for (uint32_t k = 0; k < b.count; ++k) {
        const InstanceData& inst = instances_[b.first + k];
        const Mat4& model = inst.model;
        // The surface shader's normal transform: cofactor matrix, sign of the determinant.
        const Vec3 c0(model[0]), c1(model[1]), c2(model[2]);
        // Keeps normals upright under uneven scale without dividing by the determinant: scale (2,
        // 1, 1) turns (1, 1, 0) into (1, 2, 0) before normalizing. A mirrored model needs the sign
        // flip below.
        glm::mat3 cof(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
        if (glm::dot(c0, glm::cross(c1, c2)) < 0) cof *= -1.0f;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (size_t v = 0; v < src.vertexCount(); ++v) {
          m.positions.push_back(Vec3(model * Vec4(src.positions[v], 1)));
          const Vec3 n = cof * src.normals[v];
          // A scale of zero can collapse a normal, and normalizing that would give NaN.
          m.normals.push_back(glm::dot(n, n) > 1e-20f ? glm::normalize(n) : Vec3(0, 1, 0));
          const Color vc = src.colors.empty() ? Color{} : src.colors[v];
          // The tint goes into the vertex colours, so instances of different tints can share one
          // draw.
          m.colors.push_back({vc.r * inst.tint.r, vc.g * inst.tint.g, vc.b * inst.tint.b, vc.a * inst.tint.a});
          if (uvs) m.uvs.push_back(src.uvs.empty() ? Vec2(0) : src.uvs[v]);
        }
        // Indices shift past the vertices already there: in the second copy of a four-vertex quad,
        // 2 becomes 6.
        for (uint32_t idx : src.indices) m.indices.push_back(base + idx);
      }
    }
    m.changed();
    DrawBatch merged = lead;
    merged.mesh = &m;
    merged.first = static_cast<uint32_t>(instances_.size());
    merged.count = 1;
    // Position and tint are baked in, so this instance changes nothing. The group's old instances
    // stay in the list unused, since removing them would shift the first index of other batches.
    instances_.push_back({Mat4(1), Vec4(1)});
    keptScratch_.push_back(merged);
  }
  batches_.swap(keptScratch_);
}

int DrawList::triangles() const {
  size_t n = 0;
  // Counts each instance: 12 triangles drawn 5 times add 60.
  for (const DrawBatch& b : batches_) n += b.mesh->triangleCount() * b.count;
  return static_cast<int>(n);
}

}  // namespace eng
