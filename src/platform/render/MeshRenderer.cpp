/*
 * Keeps the process-wide list of enabled mesh renderers, filled by onEnable() and emptied by
 * onDisable() and the destructor, and derives their world boxes and dump output.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/DumpWriter.h"
#include "platform/core/GameObject.h"

namespace eng {

namespace {
detail::Registry<MeshRenderer>& liveMeshes() {
  static detail::Registry<MeshRenderer> r;
  return r;
}
}  // namespace

MeshRenderer::~MeshRenderer() { liveMeshes().remove(*this); }

const std::vector<MeshRenderer*>& MeshRenderer::all() { return liveMeshes().items(); }

void MeshRenderer::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

// Starts from the mesh's stored local box, not its vertices, so edited positions count only once
// Mesh::changed() has run.
Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {};
  return mesh->bounds().transformed(transform().localToWorld());
}

void MeshRenderer::onEnable() { liveMeshes().add(*this); }
void MeshRenderer::onDisable() { liveMeshes().remove(*this); }

void MeshRenderer::inspect(DumpWriter& out) const {
  out.field("mesh", mesh ? mesh->name : std::string());
  out.field("material", material ? material->name : std::string());
  out.fields(*this, inspected);
}

}  // namespace eng
