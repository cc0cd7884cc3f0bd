#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/Texture.h"

namespace eng {

namespace {

// A thing whose bounding radius is below this fraction of its distance covers a couple of pixels
// at most (0.0035 at 60 degrees of view on 800 lines is under 2.5 pixels of radius): not drawn.
// In a smaller scene target the same pixels are a larger fraction (kSpeck / render scale).
constexpr float kSpeck = 0.0035f;
// A shadow is softer and smaller on screen than its caster: casters under a hundredth of their
// distance (a bin past 40 m, a leg past 45 m) leave no shadow worth its triangles.
constexpr float kShadowSpeck = 0.01f;
// Metres along the light within which a caster's shadow is looked for (a 25 m tall caster under a
// sun 40 degrees up).
constexpr float kLongestShadow = 40;

Vec3 linear(const Color& c, float intensity = 1) { return Vec3(c.r * c.r, c.g * c.g, c.b * c.b) * intensity; }

struct ShadowFit {
  Mat4 viewProj{1};
  float texelWorld = 0;  // size of one shadow-map texel in metres
};

// An orthographic box around the first `distance` metres of the camera's view, seen along the light.
// Its centre moves in whole texels and its size is rounded, so shadow edges do not crawl as the
// camera moves.
ShadowFit fitShadow(const Camera& cam, Vec3 lightDir, float distance, int mapSize) {
  const Transform& t = cam.transform();
  const float d = std::min(distance, cam.farClip);
  const float tanHalf = std::tan(glm::radians(cam.verticalFieldOfView(cam.aspect())) * 0.5f);
  const float halfH = d * tanHalf, halfW = halfH * cam.aspect();
  const float radius = std::ceil(glm::length(Vec3(halfW, halfH, d * 0.5f)));
  const Vec3 center = t.position() + t.forward() * (d * 0.5f);
  const Quat rot = lookRotation(lightDir, std::abs(lightDir.y) > 0.99f ? kForward : kUp);
  const Quat inv = glm::inverse(rot);
  Vec3 lc = inv * center;
  const float texel = 2 * radius / static_cast<float>(mapSize);
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  const Mat4 view = glm::translate(Mat4(1), -lc) * glm::mat4_cast(inv);
  // Casters up to 150 m towards the light still reach into the box.
  const Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - 150.0f, radius + 50.0f);
  return {proj * view, texel};
}

}  // namespace

// Kept across frames: no allocation once the scene has been seen.
struct Renderer::Scratch {
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  DrawList mainList, shadowList;
  std::vector<ParticleInstance> billboards, cubes;
};

Renderer::Renderer(Engine& engine, bool withGpu) : engine_(engine) {
  if (withGpu) {
    device_ = std::make_unique<GlDevice>();
    scratch_ = std::make_unique<Scratch>();
  }
  static_ = std::make_unique<StaticBatches>([this](const Mesh& m) { return device_ && device_->upload(m); });
}

Renderer::~Renderer() = default;

void Renderer::contextLost() {
  if (device_) device_->forget();
  static_->rebuildAll();  // their CPU copies were dropped once uploaded
  Texture::contextLost();
}

RenderSettings* renderSettings(Engine& engine) {
  Renderer* r = engine.system<Renderer>();
  return r ? &r->settings() : nullptr;
}

void Renderer::draw() {
  stats_ = {};
  if (!device_ || !engine_.drawing()) return;
  const int w = engine_.screenWidth(), h = engine_.screenHeight();
  const bool ok = device_->ready();
  device_->beginFrame(w, h);
  if (!ok) {
    // No programs: show the background so the window is not garbage, and let the interface draw.
    device_->clear(true, settings_.background, true);
    device_->endFrame();
    return;
  }

  auto& [cameras, lights, mainList, shadowList, billboards, cubes] = *scratch_;
  static_->refresh();

  if (settings_.autoRenderScale)
    settings_.renderScale = governor_.update(engine_.time().unscaledDeltaTime, settings_.renderScale);
  else
    governor_.reset();
  // The low-cost path: the scene into a smaller single-sampled target, stretched over the screen
  // before the interface is drawn on top at full resolution.
  const float scale = std::clamp(settings_.renderScale, 0.25f, 1.0f);
  const bool toTarget =
      (!settings_.multisample || scale < 1) &&
      device_->beginSceneTarget(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)));

  cameras.clear();
  for (Camera* c : Camera::all())
    if (&c->engine() == &engine_) cameras.push_back(c);
  // Insertion sort: stable, allocation-free, and there are only ever a few cameras.
  for (size_t i = 1; i < cameras.size(); ++i)
    for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
  if (cameras.empty()) {
    device_->clear(true, settings_.background, true);
    if (toTarget) device_->presentSceneTarget();
    device_->endFrame();
    return;
  }

  // Directional lights; the shadow caster (first with shadows) goes first, the shader shadows light 0.
  lights.clear();
  for (Light* l : Light::all())
    if (&l->engine() == &engine_ && l->intensity > 0) {
      if (l->shadows && (lights.empty() || !lights[0]->shadows))
        lights.insert(lights.begin(), l);
      else
        lights.push_back(l);
    }
  if (lights.size() > 4) lights.resize(4);
  const Light* caster = !lights.empty() && lights[0]->shadows && settings_.shadows ? lights[0] : nullptr;

  const float aspect = static_cast<float>(w) / static_cast<float>(std::max(1, h));
  for (const Camera* cam : cameras) {
    ++stats_.cameras;
    switch (cam->clear) {
      case CameraClear::Background:
        device_->clear(true, settings_.background, true);
        break;
      case CameraClear::Color:
        device_->clear(true, cam->clearColor, true);
        break;
      case CameraClear::Depth:
        device_->clear(false, {}, true);
        break;
      case CameraClear::Nothing:
        break;
    }
    const Transform& ct = cam->transform();
    const Vec3 camPos = ct.position(), camFwd = ct.forward();
    const Mat4 viewProj = cam->projectionMatrix(aspect) * cam->viewMatrix();

    SurfaceFrame f;
    f.viewProj = viewProj;
    f.cameraPos = camPos;
    f.ambientSky = linear(settings_.ambientSky, settings_.ambientIntensity);
    f.ambientGround = linear(settings_.ambientGround, settings_.ambientIntensity);
    f.simple = settings_.simpleShading;
    f.lightCount = static_cast<int>(lights.size());
    for (size_t i = 0; i < lights.size(); ++i) {
      f.lightDir[i] = lights[i]->direction();
      f.lightColor[i] = linear(lights[i]->color, lights[i]->intensity);
    }
    if (settings_.fog) {
      f.fogColor = Vec3(settings_.fogColor.r, settings_.fogColor.g, settings_.fogColor.b);
      f.fogRange = {settings_.fogStart, std::max(settings_.fogEnd, settings_.fogStart + 0.01f)};
    }

    if (caster && cam->renderShadows && !settings_.simpleShading) {
      const ShadowFit fit = fitShadow(*cam, caster->direction(), settings_.shadowDistance, settings_.shadowMapSize);
      // Shadows show within the first shadowDistance metres of the view: casters whose shadow
      // cannot reach that part of the view are left out of the map.
      const float n = std::max(1e-4f, cam->nearClip);
      const Mat4 shadowedView =
          glm::perspectiveLH_NO(glm::radians(std::clamp(cam->fieldOfView, 0.1f, 179.0f)), aspect, n,
                                std::max(n * 1.001f, std::min(cam->farClip, settings_.shadowDistance))) *
          cam->viewMatrix();
      const Frustum receivers = Frustum::fromMatrix(shadowedView);
      shadowList.build(
          engine_, Frustum::fromMatrix(fit.viewProj), camPos, camFwd, DrawPass::Shadow, instancing_, cam->cullingMask,
          &static_->cells(),
          {.minSizeRatio = kShadowSpeck, .receivers = &receivers, .sweep = caster->direction() * kLongestShadow});
      if (device_->renderShadowMap(shadowList, fit.viewProj, settings_.shadowMapSize, instancing_, stats_)) {
        f.shadows = true;
        const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
        f.shadowMatrix = bias * fit.viewProj;
        f.shadowNormalOffset = fit.texelWorld * 1.5f;
        f.shadowStrength = std::clamp(caster->shadowStrength, 0.0f, 1.0f);
      }
    }

    // Past the fog's end a small thing is the fog's colour: where that is also the background, it is
    // not drawn at all.
    const bool fogHides =
        settings_.fog && cam->clear == CameraClear::Background && settings_.background == settings_.fogColor;
    mainList.build(
        engine_, Frustum::fromMatrix(viewProj), camPos, camFwd, DrawPass::Main, instancing_, cam->cullingMask,
        &static_->cells(),
        {.minSizeRatio = toTarget ? kSpeck / scale : kSpeck, .hiddenBeyond = fogHides ? settings_.fogEnd : 0.0f});
    stats_.culled += mainList.culled();
    stats_.batches += static_cast<int>(mainList.batches().size());
    device_->drawSurfaces(mainList, f, instancing_, stats_);

    ParticleFrame pf;
    pf.viewProj = viewProj;
    pf.cameraPos = camPos;
    pf.cameraRight = ct.right();
    pf.cameraUp = ct.up();
    pf.lightDir = lights.empty() ? Vec3(0, -1, 0) : lights[0]->direction();
    pf.fogColor = f.fogColor;
    pf.fogRange = f.fogRange;
    // The particles this camera's layers see.
    billboards.clear(), cubes.clear();
    for (const ParticleBurst* b : ParticleBurst::all()) {
      const int layer = b->gameObject().layer();
      if (&b->engine() != &engine_ || layer < 0 || layer > 31 || !(cam->cullingMask & (1u << layer))) continue;
      auto& out = b->def.shape == ParticleShape::Cube ? cubes : billboards;
      for (const Particle& p : b->particles())
        out.push_back({Vec4(p.position, p.size), Vec4(p.color.r, p.color.g, p.color.b, p.color.a)});
    }
    device_->drawParticles(billboards, cubes, pf, stats_);
  }
  if (toTarget) device_->presentSceneTarget();
  device_->endFrame();
}

}  // namespace eng
