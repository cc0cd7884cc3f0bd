/*
 * Copies a def into a material and clamps opacity to 0..1 at both entrances, so setAlpha(1.5)
 * stores 1 and stays unfaded.
 */
#include "platform/render/Material.h"

#include <algorithm>

namespace eng {

Material::Material(MaterialDef def)
    : name(std::move(def.name)),
      mainTexture(std::move(def.mainTexture)),
      color(def.color),
      unlit(def.unlit),
      transparent(def.transparent),
      doubleSided(def.doubleSided),
      alpha_(std::clamp(def.alpha, 0.0f, 1.0f)) {}

void Material::setAlpha(float a) { alpha_ = std::clamp(a, 0.0f, 1.0f); }

}  // namespace eng
