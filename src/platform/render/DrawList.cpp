#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Meshes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace eng {

namespace {
constexpr uint32_t kLit = 1, kBlended = 2, kDoubleSided = 4, kReceive = 8, kDepthWrite = 16;
}

const Mesh& DrawList::spriteQuad() {
  static const MeshPtr quad = meshes::quad({1, 1});
  return *quad;
}

void DrawList::build(const Engine& engine, const Frustum& frustum, Vec3 viewPos, Vec3 viewForward, DrawPass pass,
                     bool instancing, uint32_t layerMask) {
  auto inMask = [layerMask](const Component& c) {
    const int layer = c.gameObject().layer();
    return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
  };
  items_.clear();
  sources_.clear();
  instances_.clear();
  batches_.clear();
  culled_ = 0;
  const bool shadow = pass == DrawPass::Shadow;

  auto push = [&](const Mesh* mesh, const void* surface, uint32_t flags, const Bounds& wb, const Mat4& model,
                  Vec4 tint, Texture* texture, Vec4 color) {
    if (!frustum.intersects(wb)) {
      ++culled_;
      return;
    }
    const float depth = glm::dot(wb.center() - viewPos, viewForward);
    items_.push_back({mesh, surface, flags, depth, static_cast<uint32_t>(sources_.size())});
    sources_.push_back({{model, tint}, texture, color});
  };

  for (const MeshRenderer* r : MeshRenderer::all()) {
    if (&r->engine() != &engine || !r->mesh || !r->material || r->mesh->indices.empty() || !inMask(*r)) continue;
    if (shadow && !r->castShadows) continue;
    const Material& m = *r->material;
    const Vec4 tint(r->color.r, r->color.g, r->color.b, r->color.a * r->alpha());
    const Vec4 color(m.color.r, m.color.g, m.color.b, m.color.a * m.alpha());
    const bool blended = m.blended() || tint.a < 1;
    if (blended && tint.a * color.a <= 0) continue;  // faded out
    if (shadow && blended) continue;                 // fading things stop casting
    const Mat4& model = r->transform().localToWorld();
    uint32_t flags = 0;
    if (!shadow) {
      flags = (m.unlit ? 0 : kLit) | (blended ? kBlended : kDepthWrite) | (m.doubleSided ? kDoubleSided : 0) |
              (r->receiveShadows ? kReceive : 0);
    }
    push(r->mesh.get(), shadow ? nullptr : &m, flags, r->mesh->bounds().transformed(model), model, tint,
         m.mainTexture.get(), color);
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
    if (a.mesh != b.mesh) return std::less<>()(a.mesh, b.mesh);
    if (a.surface != b.surface) return std::less<>()(a.surface, b.surface);
    if (a.flags != b.flags) return a.flags < b.flags;
    return a.depth < b.depth;  // front to back inside a batch helps early depth rejection
  });

  instances_.reserve(items_.size());
  const Item* prev = nullptr;
  for (const Item& it : items_) {
    const Source& src = sources_[it.index];
    const bool joins = instancing && prev && !(it.flags & kBlended) && prev->mesh == it.mesh &&
                       prev->surface == it.surface && prev->flags == it.flags;
    if (!joins) {
      DrawBatch b;
      b.mesh = it.mesh;
      b.texture = src.texture;
      b.color = src.color;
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
}

int DrawList::triangles() const {
  size_t n = 0;
  for (const DrawBatch& b : batches_) n += b.mesh->triangleCount() * b.count;
  return static_cast<int>(n);
}

}  // namespace eng
