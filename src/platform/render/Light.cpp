/*
 * Keeps one process-wide list of enabled lights: onEnable() adds to it, onDisable() and the
 * destructor take the light out, and all() returns that same list.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"

namespace eng {

namespace {
detail::Registry<Light>& liveLights() {
  static detail::Registry<Light> r(true);
  return r;
}
}  // namespace

Light::~Light() { liveLights().remove(*this); }

const std::vector<Light*>& Light::all() { return liveLights().items(); }

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::onEnable() { liveLights().add(*this); }
void Light::onDisable() { liveLights().remove(*this); }

}  // namespace eng
