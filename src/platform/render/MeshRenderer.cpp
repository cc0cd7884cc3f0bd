#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Inspector.h"

namespace eng {

namespace {
detail::Registry<MeshRenderer>& registry() {
  static detail::Registry<MeshRenderer> r;
  return r;
}
}  // namespace

MeshRenderer::~MeshRenderer() { registry().remove(*this); }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return registry().items(); }

void MeshRenderer::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {};
  return mesh->bounds().transformed(transform().localToWorld());
}

void MeshRenderer::onEnable() { registry().add(*this); }
void MeshRenderer::onDisable() { registry().remove(*this); }

void MeshRenderer::inspect(Inspector& out) const {
  out.field("mesh", mesh ? mesh->name : std::string());
  out.field("material", material ? material->name : std::string());
  out.fields(*this, inspected);
}

}  // namespace eng
