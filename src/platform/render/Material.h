// Surface look shared by many renderers: main texture, colour, opacity and how it is lit and blended.
// Renderers that share one Mesh and one Material are drawn together in a single instanced call, so
// props of one kind should share their MaterialPtr.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Alpha.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace eng {

struct MaterialDef {
  std::string name{};
  TexturePtr mainTexture{};  ///< null: white (vertex colours alone)
  Color color{};             ///< multiplies texture and vertex colours
  float alpha = 1;           ///< below 1 draws blended (fades)
  bool unlit = false;        ///< ignores lights, ambient and shadows (fog still applies)
  bool transparent = false;  ///< blended and sorted back to front even at full alpha
  bool doubleSided = false;  ///< no back-face culling; back faces are lit from their own side
};

class Material : public AlphaTarget {
 public:
  explicit Material(MaterialDef def = {});

  std::string name;
  TexturePtr mainTexture;
  Color color;
  bool unlit;
  bool transparent;
  bool doubleSided;

  float alpha() const override { return alpha_; }
  void setAlpha(float a) override;
  /// Drawn in the blended pass (transparent, or faded below full opacity).
  bool blended() const { return transparent || alpha_ < 1 || color.a < 1; }

 private:
  float alpha_;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr makeMaterial(MaterialDef def = {}) { return std::make_shared<Material>(std::move(def)); }

}  // namespace eng
