// Small fixture scenes for the physics tests: an engine with physics, a ground, bodies, and a
// component that records the contact hooks it hears (with the frame's other hooks, for order).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "support/TestConfig.h"

namespace physics_test {

using namespace eng;

/// Everything every recorder heard, in order: "<name>.<hook>[:<other object>]".
inline std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

struct Recorder : Component {
  explicit Recorder(std::string n, bool frameHooks = false) : name(std::move(n)), frame(frameHooks) {}
  std::string name;
  bool frame;
  std::vector<Collision> enters, stays, triggerEnters, triggerExits;
  void fixedUpdate() override {
    if (frame) trace().push_back(name + ".fixed");
  }
  void update() override {
    if (frame) trace().push_back(name + ".update");
  }
  void onCollisionEnter(const Collision& c) override { hear("enter", c, enters); }
  void onCollisionStay(const Collision& c) override { hear("stay", c, stays); }
  void onTriggerEnter(const Collision& c) override { hear("trigger", c, triggerEnters); }
  void onTriggerExit(const Collision& c) override { hear("exit", c, triggerExits); }
  void hear(const char* what, const Collision& c, std::vector<Collision>& list) {
    list.push_back(c);
    trace().push_back(name + "." + what + ":" + (c.otherObject() ? c.otherObject()->name() : "?"));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : e(quiet()) {
    installPhysics(e);
    trace().clear();
  }

  PhysicsWorld& world() { return *e.system<PhysicsWorld>(); }

  /// A static box whose top face is at y = top.
  GameObject& ground(float top = 0, Vec3 size = {40, 1, 40}, std::string name = "ground") {
    GameObject& g = e.createObject(std::move(name));
    g.transform().setPosition({0, top - size.y / 2, 0});
    g.addComponent<BoxCollider>(BoxColliderDef{.size = size});
    return g;
  }

  GameObject& box(std::string name, Vec3 at, RigidBodyDef body = {}, Vec3 size = Vec3(1)) {
    GameObject& o = e.createObject(std::move(name));
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>(BoxColliderDef{.size = size});
    o.addComponent<RigidBody>(body);
    return o;
  }

  GameObject& sphere(std::string name, Vec3 at, float radius, RigidBodyDef body = {}) {
    GameObject& o = e.createObject(std::move(name));
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>(SphereColliderDef{.radius = radius});
    o.addComponent<RigidBody>(body);
    return o;
  }

  /// Runs `seconds` of frames, one physics step each.
  void run(float seconds) {
    const int frames = static_cast<int>(seconds / e.time().fixedDeltaTime + 0.5f);
    for (int i = 0; i < frames; ++i) e.tick(e.time().fixedDeltaTime);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) e.tick(e.time().fixedDeltaTime);
  }

  Engine e;
};

}  // namespace physics_test
