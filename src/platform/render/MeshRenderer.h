// Draws a mesh with a material at its object's transform. Visible while the component is enabled and
// its object active. The per-renderer colour and alpha tint this one renderer without touching the
// shared material, so renderers that share mesh and material still draw in one instanced call.
#pragma once

#include <vector>

#include "platform/core/Alpha.h"
#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Registry.h"

namespace eng {

class MeshRenderer final : public Component, public AlphaTarget {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), material(std::move(material)) {}
  ~MeshRenderer() override;

  MeshPtr mesh;
  MaterialPtr material;  ///< null: not drawn
  bool castShadows = true;
  bool receiveShadows = true;
  Color color{};  ///< tint multiplied over the material (white: none)

  float alpha() const override { return alpha_; }
  void setAlpha(float a) override;
  /// World-space box of the mesh; empty without a mesh.
  Bounds worldBounds() const;

  void onEnable() override;
  void onDisable() override;
  void inspect(DumpWriter& out) const override;
  std::string typeName() const override { return "MeshRenderer"; }

  /// Every live (active and enabled) mesh renderer of the process, in no particular order.
  static const std::vector<MeshRenderer*>& all();
  /// Drawn as part of a merged static cell (see StaticBatch.h) rather than on its own.
  bool merged() const { return merged_; }

 private:
  friend class detail::Registry<MeshRenderer>;
  friend class StaticBatches;
  bool merged_ = false;
  float alpha_ = 1;
  int registryIndex_ = -1;

 public:
  static constexpr std::tuple inspected{field("color", &MeshRenderer::color), field("alpha", &MeshRenderer::alpha_),
                                        field("castShadows", &MeshRenderer::castShadows),
                                        field("receiveShadows", &MeshRenderer::receiveShadows),
                                        field("merged", &MeshRenderer::merged_)};
};

}  // namespace eng
