// Small fixture scenes for the world's components: an engine with the platform, a session
// controller in play, a goat or a vehicle with its collision handler, smashable objects built the
// way the content builds them (a parent with ObjectID, pieces as children), and the respawn queue.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/CharacterController.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "session/GameplayManager.h"
#include "session/GlobalVariables.h"
#include "support/TestConfig.h"
#include "world/CarCollisionHandler.h"
#include "world/GoatCollisionController.h"
#include "world/ObjectID.h"
#include "world/ObjectsHandler.h"

namespace world_test {

using namespace eng;

/// One fixture scene; tables make a fresh one per row.
class World {
 public:
  World() : e(quiet()) {
    GlobalVariables::resetToDefaults();
    installPlatform(e);
    e.registerTemplate({"ScoreText", [](Engine& en) -> GameObject& { return en.createObject("ScoreText"); }});
  }
  ~World() { GlobalVariables::resetToDefaults(); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The session controller, in play, with its time-up page.
  GameplayManager& session() {
    GameplayManager* gm;
    {
      Engine::DeferAwake d(e);
      timeUpPage = &e.createObject("TimeUpPage");
      GameObject& o = e.createObject("GameplayManager");
      gm = &o.addComponent<GameplayManager>();
      gm->TimeOut = *timeUpPage;
      gm->_3DScoringText = e.findTemplate("ScoreText");
    }
    gm->enterState(eGAME_STATE::PlayState, "test");
    return *gm;
  }

  /// The respawn queue on its own object at the origin.
  ObjectsHandler& queue() {
    Engine::DeferAwake d(e);
    return e.createObject("ObjectsHandler").addComponent<ObjectsHandler>();
  }

  /// A smashable object: pieces in a row along X (0.6 apart), each a box collider with `tag`,
  /// and an inactive effect object.
  GameObject& smashable(eOBJECT_TYPE kind, const std::string& tag, Vec3 at, int pieces = 2, Vec3 pieceSize = Vec3(0.5f),
                        float yaw = 0) {
    Engine::DeferAwake d(e);
    GameObject& parent = e.createObject("Smashable");
    parent.transform().setPosition(at);
    parent.transform().setEulerAngles({0, yaw, 0});
    auto& id = parent.addComponent<ObjectID>();
    id.mObjectType = kind;
    GameObject& fx = e.createObject("Dust", &parent);
    fx.setActive(false);
    id.mg_Particle = fx;
    for (int i = 0; i < pieces; ++i) {
      GameObject& p = e.createObject("Piece" + std::to_string(i), &parent);
      p.setTag(tag);
      p.transform().setLocalPosition({i * 0.6f, 0, 0});
      p.addComponent<BoxCollider>(BoxColliderDef{.size = pieceSize});
      id.objChildren.push_back(p);
    }
    return parent;
  }

  static GameObject& piece(GameObject& smashableParent, int i) {
    return *smashableParent.findChild("Piece" + std::to_string(i));
  }

  /// A floating body (no gravity, upright, never asleep) with a capsule, moving at `velocity`.
  GameObject& floatingBody(const std::string& name, Vec3 at, Vec3 velocity, float radius = 0.3f) {
    GameObject& o = e.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<CapsuleCollider>(CapsuleColliderDef{.radius = radius, .height = 1.0f, .axis = 2});
    auto& body = o.addComponent<RigidBody>(
        RigidBodyDef{.mass = 40, .useGravity = false, .freeze = kFreezeRotation, .canSleep = false});
    body.setVelocity(velocity);
    return o;
  }

  /// The player's goat: a floating body named "Body" with the goat's collision handler (and, when
  /// asked, the goat controller that fatal zones switch off).
  GameObject& goat(Vec3 at, Vec3 velocity = Vec3(0), bool withController = false) {
    GameObject& g = floatingBody("Body", at, velocity);
    g.addComponent<GoatCollisionController>();
    if (withController) g.addComponent<CharacterController>();
    return g;
  }

  /// The player's vehicle: a floating body with the vehicle's collision handler.
  GameObject& car(Vec3 at, Vec3 velocity = Vec3(0)) {
    GameObject& c = floatingBody("JeepCollider", at, velocity);
    c.addComponent<CarCollisionHandler>();
    return c;
  }

  /// A static trigger box.
  GameObject& zone(const std::string& name, const std::string& tag, Vec3 at, Vec3 size = Vec3(2)) {
    GameObject& z = e.createObject(name);
    z.setTag(tag);
    z.transform().setPosition(at);
    z.addComponent<BoxCollider>(BoxColliderDef{.size = size, .material = {.isTrigger = true}});
    return z;
  }

  /// A static floor whose top is at y = top.
  GameObject& ground(float top) {
    GameObject& g = e.createObject("Ground");
    g.setTag("ground");
    g.transform().setPosition({0, top - 0.5f, 0});
    g.addComponent<BoxCollider>(BoxColliderDef{.size = {60, 1, 60}});
    return g;
  }

  Camera& camera(Vec3 at, Vec3 forward) {
    GameObject& o = e.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(at);
    o.transform().setRotation(lookRotation(forward));
    return o.addComponent<Camera>();
  }

  void run(float seconds) {
    const int frames = static_cast<int>(seconds / e.time().fixedDeltaTime + 0.5f);
    for (int i = 0; i < frames; ++i) e.tick(e.time().fixedDeltaTime);
  }
  /// Ticks until `done` or `maxSeconds` have passed; true when done.
  template <class F>
  bool runUntil(F done, float maxSeconds = 2) {
    for (float t = 0; t < maxSeconds; t += e.time().fixedDeltaTime) {
      if (done()) return true;
      e.tick(e.time().fixedDeltaTime);
    }
    return done();
  }

  Engine e;
  GameObject* timeUpPage = nullptr;
};

/// Where a goat or a car floats touching the top of piece `i` (0.5 m cubes, capsule radius 0.3).
inline Vec3 onTopOf(GameObject& parent, int i) {
  return World::piece(parent, i).transform().position() + Vec3(0, 0.25f + 0.3f + 0.005f, 0);
}

}  // namespace world_test
