#include "platform/render/Light.h"

#include "platform/core/GameObject.h"

namespace eng {

namespace {
detail::Registry<Light>& registry() {
  static detail::Registry<Light> r(true);
  return r;
}
}  // namespace

Light::~Light() { registry().remove(*this); }

const std::vector<Light*>& Light::all() { return registry().items(); }

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::onEnable() { registry().add(*this); }
void Light::onDisable() { registry().remove(*this); }

}  // namespace eng
