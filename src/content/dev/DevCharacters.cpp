// Dev scenes for judging the characters' looks: everyone on a plain ground ("DevCharacters"), a
// close view at gameplay distance ("DevCharactersClose"), the goat heads as the loading page frames
// them ("DevCharactersHead") and a scene of clips and knock-downs ("DevCharactersAction").
#include <string>

#include "characters/EnemyGoatCharacter.h"
#include "characters/SheepController.h"
#include "content/characters/CharacterArt.h"
#include "content/characters/Characters.h"
#include "content/dev/DevScenes.h"
#include "menu/GoatHeadAnimationHandler.h"
#include "platform/anim/Animation.h"
#include "platform/core/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "world/HumoidCollision.h"

namespace content {

using namespace characters;

namespace {

// Sets up what the four scenes share: light, fog, camera and ground. Each scene calls it first
// with its own camera position, target and field of view, then adds its characters at y = 0.
void stage(eng::Engine& e, Vec3 camAt, Vec3 lookAt, float fov = 50) {
  // The settings can be missing, in which case the scene is still built, with the look left as it
  // was.
  if (eng::RenderSettings* s = eng::renderSettings(e)) {
    s->background = rgb(176, 212, 236);
    s->fog = true;
    // Fog and background have the same colour, so the ground fades into the sky instead of ending
    // at a visible edge.
    s->fogColor = rgb(176, 212, 236);
    s->fogStart = 30;
    s->fogEnd = 120;
    s->ambientSky = rgb(182, 204, 230);
    s->ambientGround = rgb(112, 104, 84);
    s->ambientIntensity = 0.85f;
    s->shadows = true;
    s->shadowDistance = 40;
  }
  eng::GameObject& cam = e.createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition(camAt);
  cam.transform().lookAt(lookAt);
  cam.addComponent<eng::Camera>().fieldOfView = fov;

  eng::GameObject& sun = e.createObject("Sun");
  sun.transform().setEulerAngles({42, 35, 0});
  auto& light = sun.addComponent<eng::Light>();
  light.color = rgb(255, 246, 230);
  light.intensity = 1.05f;
  light.shadowStrength = 0.65f;

  // Static, so the mesh is made once and used again by whichever dev scene is opened next.
  static const eng::MeshPtr ground = eng::meshes::plane({.size = {80, 80}, .color = rgb(122, 172, 78)});
  eng::GameObject& g = e.createObject("Ground");
  g.setTag("ground");
  g.addComponent<eng::MeshRenderer>(ground, paintedMaterial()).castShadows = false;
  // The box is 1 thick and centred half a unit down, so its top is level with the drawn plane at y
  // = 0.
  g.addComponent<eng::BoxCollider>(eng::BoxColliderDef{.size = {80, 1, 80}, .center = {0, -0.5f, 0}});
}

void everyone(eng::Engine& e) {
  stage(e, {0, 2.1f, -6.6f}, {0, 1.0f, 3.0f});
  // Five goats 1.7 apart from x = -3.4 to 3.4. Odd numbers are turned to 135 and even ones to 225,
  // which shows both sides of the model.
  for (int n = 1; n <= 5; ++n)
    buildGoat(e, {.number = n, .position = {(n - 3) * 1.7f, 0, 0}, .yaw = n % 2 ? 135.0f : 225.0f});

  // The walking pedestrian below refers to this path by its object name, so the two strings have
  // to stay the same.
  eng::GameObject& path = e.createObject("DevWalkPath");
  path.addComponent<eng::WaypointPath>().points = {{-6, 0, 5}, {6, 0, 5}, {6, 0, 6.5f}, {-6, 0, 6.5f}};
  for (int i = 0; i < 4; ++i)
    buildPedestrian(e, {.position = {-4.2f + i * 2.8f, 0, 3.2f}, .yaw = 180.0f + (i - 1.5f) * 20, .style = i});
  buildPedestrian(e, {.style = 4, .walk = true, .idle = false, .path = "DevWalkPath"});
  buildPedestrian(e, {.position = {5.2f, 0, 1.8f}, .yaw = 210, .style = 5, .idle = false, .run = true});

  buildSheep(e, {.position = {-5, 0, 1.6f}, .route = {{-5, 0, 1.6f}, {-2.5f, 0, 2}, {-5, 0, 2.4f}}, .speed = 0.8f});
  buildSheep(e, {.position = {3.4f, 0, 7}, .route = {{0.5f, 0, 7}, {3.4f, 0, 7}}, .speed = 1});
  buildRivalGoat(e, {.position = {-1.2f, 0, 8}, .yaw = 150, .coat = 3});
  buildRivalGoat(e, {.position = {1.8f, 0, 8.5f}, .yaw = 220, .coat = 4});

  // The message type is registered before the head and its handler are made. headUp keeps the same
  // order.
  eng::registerMessage<GoatHeadAnimationChangeMessage>();
  eng::GameObject& head = buildGoatHead(e, {.position = {0, 2.2f, 1.5f}, .yaw = 180, .scale = 1.5f, .number = 1});
  head.addComponent<GoatHeadAnimationHandlerLoading>();
}

void headUp(eng::Engine& e) {
  // Framed as on the loading page: the head alone, a metre and a half away.
  stage(e, {0, 1.5f, 0.5f}, {0, 1.45f, 2.0f}, 40);
  eng::registerMessage<GoatHeadAnimationChangeMessage>();
  for (int n = 0; n < 3; ++n) {
    // Shows goats 1, 3 and 5 side by side, 0.62 apart, with the middle one straight ahead of the
    // camera.
    eng::GameObject& head = buildGoatHead(e, {.position = {(n - 1) * 0.62f, 1.45f, 2.0f}, .number = n * 2 + 1});
    head.addComponent<GoatHeadAnimationHandlerLoading>();
  }
}

void closeUp(eng::Engine& e) {
  // Where the gameplay camera sits: 3 m behind and 1.5 m above the goat's look-at point.
  stage(e, {-0.6f, 2.55f, -3.0f}, {0, 1.05f, 0.2f}, 60);
  buildGoat(e, {.number = 4, .position = {0, 0, 0}, .yaw = 20});
  buildGoat(e, {.number = 2, .position = {-1.5f, 0, 1.4f}, .yaw = 120});
  buildPedestrian(e, {.position = {1.6f, 0, 2.6f}, .yaw = 200, .style = 1});
  // A route of a single point, equal to the position, gives the sheep nowhere else to go.
  buildSheep(e, {.position = {-0.6f, 0, 3.2f}, .route = {{-0.6f, 0, 3.2f}}});
  buildRivalGoat(e, {.position = {2.6f, 0, 1.0f}, .yaw = 250, .coat = 5});
}

/// Plays a clip on a player goat right after it starts, and knocks the others down on cue.
struct DevDirector : eng::Component {
  std::vector<std::pair<eng::ObjectRef, std::string>> clips;
  std::vector<eng::ObjectRef> victims;
  eng::ObjectRef dressed;  ///< wears every accessory (the controller hides them when it wakes)
  // The delay passed to invoke, counted from start(). It leaves time to see the victims standing
  // first.
  float hitAt = 1.0f;
  void start() override {
    if (eng::GameObject* g = dressed.get())
      for (const char* a : {"Hat", "Specs", "Tie"})
        if (eng::GameObject* acc = g->findDescendant(a)) acc->setActive(true);
    for (auto& [goat, clip] : clips)
      if (auto* a = goat ? goat->getComponent<eng::Animation>() : nullptr) a->play(clip);
    invoke("hit", hitAt, [this] {
      for (const eng::ObjectRef& v : victims) {
        // Resolved at the moment of the hit and not earlier, since an object may have been
        // destroyed during the delay.
        eng::GameObject* o = v.get();
        if (!o) continue;
        // Pushes the victim backwards from the way it faces and slightly up: 0.6 back and 0.3 up,
        // a length of about 0.67.
        const Vec3 push = -o->transform().forward() * 0.6f + Vec3(0, 0.3f, 0);
        // The victims are of different kinds, and the component found on each one decides how it
        // is hit. A kind with none of these three components would stay as it is.
        if (auto* s = o->getComponent<SheepController>()) s->OnCollidedWithPlayer(push);
        if (auto* g = o->getComponent<EnemyGoatCharacter>()) g->OnCollidedWithPlayer(push);
        if (auto* h = o->getComponent<HumoidCollision>()) {
          // A pedestrian gets no push vector. Its collider is switched off and the effect is
          // called directly, as no real collision takes place here.
          if (auto* c = o->getComponent<eng::Collider>()) c->setEnabled(false);
          h->createBloodParticle();
        }
      }
    });
  }
};

void action(eng::Engine& e) {
  stage(e, {0, 2.6f, -7.2f}, {0, 0.7f, 2.0f});
  auto& director = e.createObject("DevDirector").addComponent<DevDirector>();
  // One clip for each goat, found by n - 1, so the list must be at least as long as the loop
  // below. Goat 2 runs and goat 5 plays "Death".
  const char* clips[] = {"Walk", "Run", "IdleEat", "CarDriving", "Death"};
  for (int n = 1; n <= 5; ++n) {
    eng::GameObject& g =
        buildGoat(e, {.number = n, .position = {(n - 3) * 1.8f, 0, 0}, .yaw = n == 4 ? 200.0f : 150.0f});
    director.clips.push_back({g, clips[n - 1]});
    // Goat 4 also wears the accessories, and its yaw of 200 differs from the others' 150.
    if (n == 4) director.dressed = g;
  }
  director.victims.push_back(buildPedestrian(e, {.position = {-3.5f, 0, 4}, .yaw = 180, .style = 2}));
  director.victims.push_back(buildSheep(e, {.position = {-0.5f, 0, 4}, .route = {{-0.5f, 0, 4}}}));
  director.victims.push_back(buildRivalGoat(e, {.position = {2.5f, 0, 4}, .yaw = 180, .coat = 1}));
  // Not added to the victims, so this pedestrian is left out of the hit and can be compared with
  // the one that is struck.
  buildPedestrian(e, {.position = {4.5f, 0, 5}, .yaw = 200, .style = 3});
}

}  // namespace

void registerDevCharacters(eng::Engine& engine) {
  // Registers the functions under the scene names. Nothing is built here: each function gets the
  // engine and makes its objects when its scene is loaded.
  engine.registerScene("DevCharacters", everyone);
  engine.registerScene("DevCharactersClose", closeUp);
  engine.registerScene("DevCharactersHead", headUp);
  engine.registerScene("DevCharactersAction", action);
}

}  // namespace content
