/*
 * Writes a world's look into the engine's render settings and creates its sun.
 */
#include "content/props/WorldLook.h"

#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace content::props {

eng::GameObject& applyLook(eng::Engine& e, eng::GameObject& root, const WorldLook& look) {
  // Only the settings need a renderer; the sun is created either way, so the returned reference is
  // always valid.
  if (eng::RenderSettings* s = eng::renderSettings(e)) {
    s->background = look.sky;
    s->fog = true;
    // Same colour as the background, so distant things fade into it.
    s->fogColor = look.sky;
    s->fogStart = look.fogStart;
    s->fogEnd = look.fogEnd;
    s->ambientSky = look.ambientSky;
    s->ambientGround = look.ambientGround;
    s->ambientIntensity = look.ambientIntensity;
    s->shadows = true;
    s->shadowDistance = look.shadowDistance;
  }
  eng::GameObject& sun = e.createObject("Directional Light", &root);
  sun.transform().setEulerAngles(look.sunAngles);
  auto& light = sun.addComponent<eng::Light>();
  light.color = look.sunColor;
  light.intensity = look.sunIntensity;
  light.shadowStrength = look.shadowStrength;
  return sun;
}

}  // namespace content::props
