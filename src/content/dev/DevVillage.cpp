// Development views of the village: a high overview, the goat's view from its start, the market, and a
// catalogue of the smashable kinds (whole, or broken by a dev-only knock after a second). They are
// not part of the game's flow; they exist to look at the world (and its draw cost) while building it.
#include <cmath>

#include "content/dev/DevScenes.h"
#include "content/village/Village.h"
#include "content/village/VillageProps.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Renderer.h"
#include "session/EnvironmentController.h"
#include "world/ObjectID.h"

namespace content {

namespace {

/// Writes the renderer's cost of the frame to the log now and then, so a run shows it.
class RenderStatsLog : public eng::Component {
 public:
  void lateUpdate() override {
    if (++frames_ % 10 != 0) return;
    const eng::Renderer* r = engine().system<eng::Renderer>();
    if (!r || !r->hasGpu()) return;
    const eng::RenderStats& s = r->stats();
    eng::log("render: " + std::to_string(s.drawCalls) + " draw calls (" + std::to_string(s.shadowDrawCalls) +
             " shadow), " + std::to_string(s.batches) + " batches, " + std::to_string(s.instances) + " instances, " +
             std::to_string(s.triangles) + " triangles, " + std::to_string(s.culled) + " culled");
  }

 private:
  int frames_ = 0;
};

/// Dev only: breaks every smashable object in view after a second, the way a hit does, with a
/// small kick, so the debris can be looked at.
class KnockEverything : public eng::Component {
 public:
  void update() override {
    if (done_ || engine().time().time < 1.0) return;
    done_ = true;
    for (ObjectID* id : engine().findComponents<ObjectID>()) {
      for (const eng::ObjectRef& p : id->objChildren)
        if (eng::GameObject* piece = p.get()) {
          auto& body = piece->addComponent<eng::RigidBody>(eng::RigidBodyDef{.mass = id->getMassBasedOnObjectType()});
          body.addForce(
              (eng::Vec3(0, 1.5f, 0) + (piece->transform().position() - id->transform().position())) * body.mass(),
              eng::ForceMode::Impulse);
        }
      if (eng::GameObject* fx = id->mg_Particle.get()) fx->setActive(true);
    }
  }

 private:
  bool done_ = false;
};

eng::GameObject& camera(eng::Engine& e, eng::Vec3 eye, eng::Vec3 target, float fov) {
  eng::GameObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition(eye);
  cam.transform().setRotation(eng::lookRotation(target - eye));
  auto& camera = cam.addComponent<eng::Camera>();
  camera.fieldOfView = fov;
  camera.farClip = 500;
  cam.addComponent<RenderStatsLog>();
  return cam;
}

void villageView(eng::Engine& e, eng::Vec3 eye, eng::Vec3 target, float fov, float fogScale) {
  VillageWorld w = buildVillage(e);
  eng::GameObject& env = e.createObject("EnvironmentController");
  env.addComponent<EnvironmentController>().ENV_Sets = w.envSets;
  if (eng::RenderSettings* s = eng::renderSettings(e)) {
    s->fogStart *= fogScale;
    s->fogEnd *= fogScale;
    s->shadowDistance *= fogScale;
  }
  camera(e, eye, target, fov);
}

void catalogue(eng::Engine& e, bool knock) {
  registerVillageTemplates(e);
  if (eng::RenderSettings* s = eng::renderSettings(e)) {
    s->background = s->fogColor = eng::Color::rgb(166, 208, 236);
    s->fogStart = 60;
    s->fogEnd = 200;
  }
  eng::GameObject& ground = e.createObject("Ground");
  ground.setTag("ground");
  ground.addComponent<eng::MeshRenderer>(eng::meshes::plane({.size = {60, 40}, .color = eng::Color::rgb(122, 178, 78)}),
                                         eng::makeMaterial({.name = "CatalogueGround"}));
  ground.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {60, 1, 40}, .center = {0, -0.5f, 0}});
  eng::GameObject& sun = e.createObject("Directional Light");
  sun.transform().setEulerAngles({48, 32, 0});
  sun.addComponent<eng::Light>();
  const auto& infos = village::propInfos();
  for (size_t i = 0; i < infos.size(); ++i) {
    const int row = static_cast<int>(i / 8), col = static_cast<int>(i % 8);
    const eng::Vec3 at{(col - 3.5f) * 3.2f, 0, row * 4.0f};
    e.instantiate(*e.findTemplate(infos[i].templateName), at, eng::quatFromEuler({0, 20, 0}));
  }
  eng::GameObject& cam = camera(e, {0, 5.5f, -10}, {0, 0.6f, 3.5f}, 60);
  if (knock) cam.addComponent<KnockEverything>();
}

}  // namespace

void registerDevVillage(eng::Engine& e) {
  struct View {
    const char* scene;
    eng::Vec3 eye, target;
    float fov, fogScale;
  };
  const float h = villageGroundHeight(0, -30);
  static const View views[] = {
      {"DevVillage", {-40, 55, -70}, {8, 0, 4}, 55, 2.0f},
      {"DevVillageStreet", {0, h + 2.2f, -34}, {0, h + 1.0f, -14}, 60, 1.0f},
      {"DevVillageMarket", {7, 2.4f, -4}, {22, 0.8f, 6}, 60, 1.0f},
      {"DevVillagePond", {-40, 8, 6}, {-56, 0, 22}, 60, 1.0f},
      {"DevVillageQuarry", {36, 12, -36}, {54, -5, -50}, 60, 1.0f},
      {"DevVillageFarm", {30, 6, 20}, {50, 1, 45}, 60, 1.0f},
  };
  for (const View& v : views)
    e.registerScene(v.scene, [v](eng::Engine& en) { villageView(en, v.eye, v.target, v.fov, v.fogScale); });
  e.registerScene("DevVillageProps", [](eng::Engine& en) { catalogue(en, false); });
  e.registerScene("DevVillageDebris", [](eng::Engine& en) { catalogue(en, true); });
}

}  // namespace content
