// A directional light shining along its object's +Z. Disabling the component (or its object) switches
// it off. The first enabled light with shadows casts the scene's one shadow map.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DumpWriter.h"
#include "platform/core/Math.h"
#include "platform/render/Registry.h"

namespace eng {

class Light : public Component {
 public:
  ~Light() override;

  Color color{1, 0.97f, 0.9f};
  float intensity = 1;
  bool shadows = true;
  float shadowStrength = 0.75f;  ///< 0: no darkening, 1: direct light fully blocked

  /// Unit direction the light travels (the object's forward).
  Vec3 direction() const;

  void onEnable() override;
  void onDisable() override;

  static constexpr std::tuple inspected{field("color", &Light::color), field("intensity", &Light::intensity),
                                        field("shadows", &Light::shadows)};
  std::string typeName() const override { return "Light"; }

  /// Live lights of the process, in the order they were enabled.
  static const std::vector<Light*>& all();

 private:
  friend class detail::Registry<Light>;
  int registryIndex_ = -1;
};

}  // namespace eng
